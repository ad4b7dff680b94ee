#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "messages/error_reporter.h"
#include "splash/native_splash.h"
#include "splash/splash_choice.h"
#include "splash/splash_picture.h"
#include "splash/splash_window.h"
#include "uia.h"

namespace {

// The trailing backslash is part of the result, and callers append names to it directly.
std::string dosFolder(const char* variable) { return uia::dosPath(uia::environmentVariable(variable)) + "\\"; }

std::string picture(const char* name) { return dosFolder("LX_TEST_BIN") + "stub_splash\\pictures\\" + name; }

std::string stubLibrary(const char* variant) {
    return dosFolder("LX_TEST_BIN") + "stub_splash\\" + variant + "\\splashscreen.dll";
}

void writeFile(const std::string& path, const std::string& content) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // A failed assertion leaves this helper but not the test that called it, which carries on
    // without the file.
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written;
    WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
}

std::string readFile(const std::string& path) {
    std::string content;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    // A missing file reads as empty text. An expected log of "" therefore also holds when no log
    // was ever created.
    if (file == INVALID_HANDLE_VALUE) return content;
    char buffer[4096];
    DWORD read;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
    CloseHandle(file);
    return content;
}

// A folder of its own for the running test (sub-folders made on request).
std::string testFolder(const std::string& relative = "") {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string path = dosFolder("LX_FIXTURE_ROOT") + "splash_unit\\" + info->test_suite_name() + "." + info->name();
    // Names of parameterised tests contain a slash, as in "Suite/Test.Name/Case", which Windows
    // would take for a folder separator.
    for (char& c : path)
        if (c == '/') c = '_';
    path += "\\" + relative;
    // The search starts at index 3 to pass over the drive, as in "C:\", and creates one level at
    // each later backslash. Text after the last backslash is not created, so a relative folder has
    // to end in one: "jre\bin\" makes jre and then jre\bin. The call fails for levels that already
    // exist, and that is ignored.
    for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
        CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
    return path;
}

// The tolerance is needed because JPEG compression does not keep colours exactly. The channel
// values are bytes that widen to int before the subtraction, so a negative difference does not
// wrap around.
bool closeTo(COLORREF colour, COLORREF expected) {
    return std::abs(GetRValue(colour) - GetRValue(expected)) < 40 &&
           std::abs(GetGValue(colour) - GetGValue(expected)) < 40 &&
           std::abs(GetBValue(colour) - GetBValue(expected)) < 40;
}

// ---- pictures ----

class SplashPictureFormat : public testing::TestWithParam<const char*> {};

TEST_P(SplashPictureFormat, LoadsAndDrawsUpright) {
    SplashPicture image;
    ASSERT_TRUE(image.loadFile(picture(GetParam())));
    EXPECT_TRUE(image.isLoaded());
    EXPECT_EQ(image.width(), 40);
    EXPECT_EQ(image.height(), 30);

    HDC screen = GetDC(nullptr);
    UniqueMemoryDc dc(CreateCompatibleDC(screen));
    // The bitmap is made compatible with the screen, not with the new memory DC. That DC still
    // holds its initial monochrome bitmap, and a bitmap made to match it would have no colours.
    UniqueGdiObject bitmap(CreateCompatibleBitmap(screen, 40, 30));
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc.get(), bitmap.get());
    ASSERT_TRUE(image.draw(dc.get(), 0, 0, 40, 30));
    // Row 2 of 30 must be red and row 27 blue. A picture drawn upside down would swap the two.
    EXPECT_TRUE(closeTo(GetPixel(dc.get(), 20, 2), RGB(255, 0, 0))) << std::hex << GetPixel(dc.get(), 20, 2);
    EXPECT_TRUE(closeTo(GetPixel(dc.get(), 20, 27), RGB(0, 0, 255))) << std::hex << GetPixel(dc.get(), 20, 27);
    // The bitmap is destroyed before the DC, being declared after it, and GDI does not delete a
    // bitmap that is still selected into a DC.
    SelectObject(dc.get(), previous);
}

INSTANTIATE_TEST_SUITE_P(Formats, SplashPictureFormat, testing::Values("halves.bmp", "halves.jpg", "halves.gif"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // The part after the dot becomes the test name, such as "bmp",
                             // because GoogleTest accepts no dot in a name.
                             std::string name = info.param;
                             return name.substr(name.find('.') + 1);
                         });

struct PictureSide {
    LONG himetric;
    int dpi;
    bool raster;
    int pixels;
};

// The loader gives a 40 pixel bitmap 1058 HIMETRIC at 96 DPI and 529 at 192 (its pixels at that DPI).
TEST(SplashPixels, KeepThePhysicalSizeAPictureHasAt96Dpi) {
    // An inch is 2540 HIMETRIC. For a raster picture, 529 at 192 DPI is 529 * 192 / 2540, about 40
    // pixels, which are then scaled by 192 / 96 to 80. A metafile has no pixels of its own and
    // takes just the first step, so 2540 at 192 DPI gives 192.
    const PictureSide sides[] = {
        {1058, 96, true, 40},   {706, 144, true, 60},    {529, 192, true, 80},
        {2540, 96, false, 96},  {2540, 192, false, 192},  // a metafile one inch long stays one inch
        {0, 192, true, 0},
    };
    for (const PictureSide& side : sides)
        EXPECT_EQ(splashPixels(side.himetric, side.dpi, side.raster), side.pixels)
            << side.himetric << " at " << side.dpi << (side.raster ? " raster" : " metafile");
}

struct BadPicture {
    const char* name;
    const char* content;  // null: no file
};

class SplashPictureRejects : public testing::TestWithParam<BadPicture> {};

TEST_P(SplashPictureRejects, LeavesNothingOfTheEarlierPicture) {
    std::string path = testFolder() + "picture.bmp";
    if (GetParam().content) writeFile(path, GetParam().content);
    SplashPicture image;
    // A good picture is loaded first so that the failing load has something to clear. With a new
    // object, the zero sizes below would prove nothing.
    ASSERT_TRUE(image.loadFile(picture("halves.bmp")));
    EXPECT_FALSE(image.loadFile(path));
    EXPECT_FALSE(image.isLoaded());
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.height(), 0);
    HDC screen = GetDC(nullptr);
    // Drawing after a failed load has to report failure rather than paint the earlier picture.
    EXPECT_FALSE(image.draw(screen, 0, 0, 10, 10));
    ReleaseDC(nullptr, screen);
}

// The truncated case has the "BM" signature of a bitmap and two more bytes, so a check of the
// signature alone would let it through.
INSTANTIATE_TEST_SUITE_P(Cases, SplashPictureRejects,
                         testing::Values(BadPicture{"Missing", nullptr}, BadPicture{"Empty", ""},
                                         BadPicture{"Text", "this is not a picture\r\n"},
                                         BadPicture{"TruncatedBitmap", "BM\x36\x10"}),
                         [](const testing::TestParamInfo<BadPicture>& info) { return info.param.name; });

// ---- the window ----

struct Placement {
    const char* name;
    const char* picture;  // in the pictures folder; "missing" for none
    RECT rect;
};

class SplashWindowPlacement : public testing::TestWithParam<Placement> {};

TEST_P(SplashWindowPlacement, IsCentredOnTheFullScreen) {
    // The expected rectangles are worked out for a screen of 1024 by 768. On another size the test
    // stops here instead of reporting wrong positions.
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    SplashScreenWindow splash;
    HWND window = createSplashWindow(splash, picture(GetParam().picture), false);
    ASSERT_NE(window, nullptr);
    RECT rect;
    GetWindowRect(window, &rect);
    const RECT& expected = GetParam().rect;
    EXPECT_EQ(rect.left, expected.left);
    EXPECT_EQ(rect.top, expected.top);
    EXPECT_EQ(rect.right, expected.right);
    EXPECT_EQ(rect.bottom, expected.bottom);
    // Without a picture the window has no area, so there is no bitmap size to compare.
    if (expected.right > expected.left) {
        BITMAP info = {};
        ASSERT_TRUE(GetObjectA(splash.splashBitmap.get(), sizeof info, &info));
        EXPECT_EQ(info.bmWidth, expected.right - expected.left);
        EXPECT_EQ(info.bmHeight, expected.bottom - expected.top);
    }
    // Creation leaves the window hidden; showing it is a separate step that the thread test below
    // covers.
    EXPECT_FALSE(IsWindowVisible(window));
    DestroyWindow(window);
    // Destroying the window must also clear the handle kept in the object, or later code would use
    // a dead window.
    EXPECT_EQ(splash.window, nullptr);
}

// The 40 by 30 picture gives (1024 - 40) / 2 = 492 and (768 - 30) / 2 = 369. The large one is 1101
// by 801, so its left edge is -77 / 2 = -38 and its top -33 / 2 = -16. With no picture the
// rectangle is empty and sits at the screen's centre, 512, 384.
INSTANTIATE_TEST_SUITE_P(Cases, SplashWindowPlacement,
                         testing::Values(Placement{"Small", "halves.bmp", {492, 369, 532, 399}},
                                         // Odd overflow: division toward zero, not down.
                                         Placement{"LargerThanScreen", "large.bmp", {-38, -16, 1063, 785}},
                                         Placement{"NoPicture", "missing.bmp", {512, 384, 512, 384}}),
                         [](const testing::TestParamInfo<Placement>& info) { return info.param.name; });

class SplashThread : public testing::TestWithParam<bool> {};

TEST_P(SplashThread, ShowsTheWindowUntilClosed) {
    UnregisterClassA(kSplashWindowClass, GetModuleHandleA(nullptr));
    SplashWindow splash;
    startSplashWindow(splash, picture("halves.bmp"), GetParam());
    ASSERT_TRUE(splash.thread);

    uia::waitUntil([&] { return messageOwner() && IsWindowVisible(messageOwner()); });
    HWND window = messageOwner();
    ASSERT_TRUE(window && IsWindowVisible(window));
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    EXPECT_STREQ(name, "SplashScreenWindow");
    LONG style = GetWindowLongA(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME));
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    DWORD classStyle = GetClassLongA(window, GCL_STYLE);
    EXPECT_EQ((classStyle & CS_DROPSHADOW) != 0, GetParam());
    EXPECT_EQ(classStyle & (CS_SAVEBITS | CS_DBLCLKS), DWORD(CS_SAVEBITS | CS_DBLCLKS));

    HANDLE thread;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), splash.thread.get(), GetCurrentProcess(), &thread, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    closeSplashWindow(splash);
    DWORD code = STILL_ACTIVE;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(messageOwner(), nullptr);  // later boxes must not name a destroyed owner
    EXPECT_FALSE(splash.window);
    EXPECT_FALSE(splash.thread);
    closeSplashWindow(splash);  // the exception path and the teardown both call it
}

INSTANTIATE_TEST_SUITE_P(Shadow, SplashThread, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Shadow" : "NoShadow"; });

// ---- the runtime's splash library ----

TEST(FindSplashLibrary, LooksTwoFoldersAboveTheJvmLibrary) {
    std::string runtime = testFolder("jre\\bin\\client\\");
    writeFile(runtime + "jvm.dll", "");
    std::string bin = testFolder("jre\\bin\\");
    DeleteFileA((bin + "splashscreen.dll").c_str());  // left by an earlier run
    // The library is expected in bin, the parent of the client folder that holds jvm.dll. An empty
    // result means that it is not there.
    EXPECT_EQ(findSplashLibrary("splashscreen.dll", runtime + "jvm.dll"), "");
    writeFile(bin + "splashscreen.dll", "");
    EXPECT_EQ(findSplashLibrary("splashscreen.dll", runtime + "jvm.dll"), bin + "splashscreen.dll");
    // A bare file name has no folders to climb, and the result is empty rather than a path
    // relative to the current folder.
    EXPECT_EQ(findSplashLibrary("splashscreen.dll", "jvm.dll"), "");
}

// Copies a stand-in library into the test's folder; its calls land in splashscreen.log there.
std::string installStub(const char* variant, const std::string& folder) {
    std::string dll = testFolder(folder) + "splashscreen.dll";
    EXPECT_TRUE(CopyFileA(stubLibrary(variant).c_str(), dll.c_str(), FALSE)) << stubLibrary(variant);
    // The test folder is kept between runs, so an old log would otherwise mix with the calls of
    // this one.
    DeleteFileA((testFolder(folder) + "splashscreen.log").c_str());
    return dll;
}

std::string callLog(const std::string& folder) { return readFile(testFolder(folder) + "splashscreen.log"); }

TEST(StartNativeSplash, CallsTheLibraryInOrder) {
    std::string dll = installStub("full", "a\\");
    {
        NativeSplash splash;
        ASSERT_TRUE(startNativeSplash(dll, "pictures\\splash.bmp", splash));
        EXPECT_EQ(callLog("a\\"),
                  "SplashInit\nSplashLoadFile pictures\\splash.bmp\nSplashSetFileJarName pictures\\splash.bmp|\n");
        EXPECT_NE(splash.splashCloseEntry, nullptr);
    }
    EXPECT_EQ(callLog("a\\"), "SplashInit\nSplashLoadFile pictures\\splash.bmp\nSplashSetFileJarName "
                              "pictures\\splash.bmp|\nSplashClose\n");
}

TEST(StartNativeSplash, WithoutAStartFunctionKeepsTheCloseFunction) {
    std::string dll = installStub("nojar", "a\\");
    {
        NativeSplash splash;
        EXPECT_FALSE(startNativeSplash(dll, "splash.bmp", splash));
        EXPECT_NE(splash.splashCloseEntry, nullptr);
        EXPECT_EQ(callLog("a\\"), "");
    }
    EXPECT_EQ(callLog("a\\"), "SplashClose\n");
}

TEST(StartNativeSplash, ClosesTheSplashOfAnotherLibraryFirst) {
    std::string first = installStub("nojar", "a\\");
    std::string second = installStub("full", "b\\");
    NativeSplash splash;
    EXPECT_FALSE(startNativeSplash(first, "splash.bmp", splash));
    SplashCloseFunction firstClose = splash.splashCloseEntry;
    ASSERT_TRUE(startNativeSplash(second, "splash.bmp", splash));
    EXPECT_EQ(callLog("a\\"), "SplashClose\n");
    EXPECT_NE(splash.splashCloseEntry, firstClose);
    // The same library again: its close function is kept, nothing closed.
    ASSERT_TRUE(startNativeSplash(second, "splash.bmp", splash));
    EXPECT_EQ(callLog("b\\").find("SplashClose"), std::string::npos);
}

TEST(StartNativeSplash, MissingLibraryChangesNothing) {
    NativeSplash splash;
    EXPECT_FALSE(startNativeSplash(testFolder() + "splashscreen.dll", "splash.bmp", splash));
    EXPECT_EQ(splash.splashCloseEntry, nullptr);
}

}  // namespace
