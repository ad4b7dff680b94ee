// The splash through the real executable: own window, switches, shadow and the runtime's splash library.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/util/owned_resource.h"
#include "stub_splash/splash_app.h"
#include "zip_builder.h"

namespace {

using namespace splashapp;

// Runs the launcher as a separate process and judges its splash from outside, through window
// handles, exit codes and logs. An App sets up the launcher's folder with the splash setting and a
// script for the Java VM, and some tests also give it a splash library to use. Where the script
// holds main, the window has to be examined before releaseMain, because the teardown that follows
// closes it. The exit code is read after that, once nothing holds the process back.
struct Placement {
    const char* name;
    const char* picture;
    RECT rect;
};

class OwnSplash : public testing::TestWithParam<Placement> {};

TEST_P(OwnSplash, IsACentredToolWindowClosedBeforeTheVmIsDestroyed) {
    App app(splashSetting(GetParam().picture), std::string(kHoldMain) + kHoldThread);
    uia::Process process = uia::startLauncher(app.exe);
    HWND window = uia::waitForWindow(process.pid(), isSplash);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    LONG style = GetWindowLongA(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    // WS_CAPTION combines WS_BORDER and WS_DLGFRAME, so a zero result rules out a plain border as
    // well as a title bar.
    EXPECT_FALSE(style & WS_CAPTION);
    EXPECT_EQ(uia::windowText(window), "");
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, GetParam().rect.left);
    EXPECT_EQ(rect.top, GetParam().rect.top);
    EXPECT_EQ(rect.right, GetParam().rect.right);
    EXPECT_EQ(rect.bottom, GetParam().rect.bottom);

    // main returns; the teardown closes the splash, then waits for the application's last thread.
    app.releaseMain();
    // The order carries the proof: the window has to be gone while the held thread still keeps the
    // process running. Releasing the thread first would let the process end and take the window
    // with it, whatever the teardown did.
    EXPECT_TRUE(uia::waitForWindowGone(window));
    EXPECT_TRUE(process.running());
    app.releaseThread();
    EXPECT_EQ(process.exitCode(), 0);
}

// The rectangles assume a 1024 by 768 screen. The small picture is 40 by 30, so left is (1024 -
// 40) / 2 = 492 and top is (768 - 30) / 2 = 369. The large one is 1101 by 801: -77 / 2 and -33 / 2
// round towards zero to -38 and -16, so it hangs over the edges instead of being shrunk.
INSTANTIATE_TEST_SUITE_P(Pictures, OwnSplash,
                         testing::Values(Placement{"Small", "halves.bmp", {492, 369, 532, 399}},
                                         Placement{"LargerThanScreen", "large.bmp", {-38, -16, 1063, 785}}),
                         [](const testing::TestParamInfo<Placement>& info) { return info.param.name; });

TEST(OwnSplash, OwnsTheMessagesShownWhileItExists) {
    App app(splashSetting("halves.bmp"), "create_delay_ms=1000\nclasses=other/Main\n");
    uia::Process process = uia::startLauncher(app.exe);
    HWND window = uia::waitForWindow(process.pid(), isSplash);
    ASSERT_NE(window, nullptr);
    HWND box = uia::waitForMessageBox(process.pid());
    ASSERT_NE(box, nullptr);
    uia::MessageBoxInfo info = uia::dismissMessageBox(box);
    EXPECT_EQ(info.text.rfind("Could not find the main class app/Main.\n\n", 0), 0u) << info.text;
    EXPECT_EQ(info.owner, window);
    EXPECT_EQ(process.exitCode(), -1);
}

struct Switch {
    const char* name;
    const char* argument;
    bool splash;
};

class SplashSwitch : public testing::TestWithParam<Switch> {};

// The switch follows another argument, so it has to be recognised beyond the first position. It is
// also expected in main's arguments, which shows that the launcher acts on it without removing it.
TEST_P(SplashSwitch, DecidesAndReachesMain) {
    // The VM takes a while, so a splash would be up before main runs.
    App app(splashSetting("halves.bmp"), std::string("create_delay_ms=500\n") + kHoldMain);
    uia::Process process = uia::startLauncher(app.exe, std::string("first ") + GetParam().argument);
    // Absence can only be judged at a moment when a splash would already be up, so the test waits
    // for main before it looks.
    ASSERT_TRUE(app.waitForMain());
    if (GetParam().splash) EXPECT_NE(uia::waitForWindow(process.pid(), isSplash), nullptr);
    else EXPECT_TRUE(splashWindows(process.pid()).empty());
    app.releaseMain();
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(stubjvm::values(app.jvmLog(), "main_arg"), (std::vector<std::string>{"first", GetParam().argument}));
}

// The match is case-sensitive: -NoSplash is an ordinary argument and leaves the splash on.
INSTANTIATE_TEST_SUITE_P(Cases, SplashSwitch,
                         testing::Values(Switch{"Dash", "-nosplash", false}, Switch{"Slash", "/nosplash", false},
                                         Switch{"OtherCase", "-NoSplash", true}),
                         [](const testing::TestParamInfo<Switch>& info) { return info.param.name; });

struct Unusable {
    const char* name;
    const char* file;  // relative to the application folder, the working directory
};

class UnusablePicture : public testing::TestWithParam<Unusable> {};

// An unusable picture still leaves one splash window, but with an empty rectangle, and the launch
// goes on without a message.
TEST_P(UnusablePicture, ShowsNothingAndStartsTheApplication) {
    App app(std::string("Splash Screen=") + GetParam().file + "\n", kHoldMain);
    app.fixture.write("not-a-picture.bmp", "plain text\r\n");
    {
        // 1.9 GB, more than a 32-bit process can buffer in one piece (sparse: nothing is written).
        UniqueFile huge(CreateFileA(app.fixture.path("huge.bmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        LARGE_INTEGER size;
        // That is 1,992,294,400 bytes, still below the signed 32-bit limit of 2,147,483,647.
        size.QuadPart = 1900LL * 1024 * 1024;
        // Moving the file pointer and then setting the end of file there gives the file its size.
        // The handle is opened without sharing, so it must be closed by the end of this block;
        // otherwise the launcher would fail on the lock and not on the size.
        ASSERT_TRUE(huge && SetFilePointerEx(huge.get(), size, nullptr, FILE_BEGIN) && SetEndOfFile(huge.get()));
    }
    std::string folder = app.fixture.dir().substr(0, app.fixture.dir().size() - 1);
    uia::Process process = uia::startLauncher(app.exe, "", {}, folder);
    ASSERT_TRUE(app.waitForMain());
    std::vector<HWND> windows;
    // The condition stores the list it tests, so the last result remains in windows. A timeout
    // needs no check of its own, since the size assertion then fails.
    uia::waitUntil([&] { return !(windows = splashWindows(process.pid())).empty(); });
    ASSERT_EQ(windows.size(), 1u);
    RECT rect;
    GetWindowRect(windows[0], &rect);
    EXPECT_TRUE(IsRectEmpty(&rect));
    app.releaseMain();
    EXPECT_TRUE(uia::dismissAllMessageBoxes(process).empty());
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(stubjvm::contains(app.jvmLog(), "main returned"));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusablePicture,
                         testing::Values(Unusable{"Missing", "missing.bmp"},
                                         Unusable{"NotAPicture", "not-a-picture.bmp"},
                                         Unusable{"TooLargeToBuffer", "huge.bmp"}),
                         [](const testing::TestParamInfo<Unusable>& info) { return info.param.name; });

struct Shadow {
    const char* name;
    const char* setting;
    bool dropShadow;
};

class SplashShadow : public testing::TestWithParam<Shadow> {};

TEST_P(SplashShadow, OnlyTrueInAnyCaseAsksForTheDropShadow) {
    App app(splashSetting("halves.bmp") + "Splash Screen Shadow=" + GetParam().setting + "\n", kHoldMain);
    uia::Process process = uia::startLauncher(app.exe);
    HWND window = uia::waitForWindow(process.pid(), isSplash);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ((GetClassLongA(window, GCL_STYLE) & CS_DROPSHADOW) != 0, GetParam().dropShadow);
    app.releaseMain();
    EXPECT_EQ(process.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplashShadow,
                         testing::Values(Shadow{"True", "true", true}, Shadow{"Capital", "True", true},
                                         Shadow{"Yes", "yes", false}),
                         [](const testing::TestParamInfo<Shadow>& info) { return info.param.name; });

class NativeSplash : public testing::TestWithParam<const char*> {};

// The runtime's library takes over completely: the launcher shows no window of its own, and the
// log must hold exactly these calls in this order. The delays keep main running while the windows
// are counted.
TEST_P(NativeSplash, PreferredLibraryShowsThePicture) {
    std::string image = picture("halves.bmp");
    App app("Splash Screen=" + image + "\nPreffer Native Splash Screen=" + GetParam() + "\n",
            "create_delay_ms=500\nmain_delay_ms=500\n", "full");
    uia::Process process = uia::startLauncher(app.exe);
    ASSERT_TRUE(app.waitForMain());
    EXPECT_TRUE(splashWindows(process.pid()).empty());
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(app.splashLog(), (std::vector<std::string>{"SplashInit", "SplashLoadFile " + image,
                                                          "SplashSetFileJarName " + image + "|", "SplashClose"}));
}

// Case does not matter for this setting, unlike the shadow's exact "true".
INSTANTIATE_TEST_SUITE_P(Preference, NativeSplash, testing::Values("Yes", "yes", "YES"));

TEST(NativeSplash, NotPreferredLeavesTheLibraryAlone) {
    App app(splashSetting("halves.bmp") + "Preffer Native Splash Screen=no\n", kHoldMain, "full");
    uia::Process process = uia::startLauncher(app.exe);
    EXPECT_NE(uia::waitForWindow(process.pid(), isSplash), nullptr);
    app.releaseMain();
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(app.splashLog().empty());
}

// The launcher's own window replaces the library, so no picture is loaded through it, yet the
// teardown still calls SplashClose.
TEST(NativeSplash, IncompleteLibraryFallsBackButIsClosedAtTeardown) {
    App app(splashSetting("halves.bmp") + "Preffer Native Splash Screen=Yes\n", kHoldMain, "nojar");
    uia::Process process = uia::startLauncher(app.exe);
    EXPECT_NE(uia::waitForWindow(process.pid(), isSplash), nullptr);
    app.releaseMain();
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(app.splashLog(), (std::vector<std::string>{"SplashClose"}));
}

TEST(NativeSplash, ClosedOnceWhenTheVmIsNotCreated) {
    App app(splashSetting("halves.bmp") + "Preffer Native Splash Screen=Yes\n", "create_result=-1\n", "full");
    uia::Process process = uia::startLauncher(app.exe);
    uia::dismissAllMessageBoxes(process);
    EXPECT_EQ(process.exitCode(), -1);
    std::vector<std::string> calls = app.splashLog();
    // Counting catches a second close from another teardown path, and the check of the last entry
    // shows that nothing is called after it.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SplashClose"), 1);
    EXPECT_EQ(calls.back(), "SplashClose");
}

// ---- the picture that the main jar's manifest names

const char kJarLine[] = "Main Jar=app.jar\n";

// A jar whose manifest names halves.gif inside it (deflated, as jars hold pictures).
void writeJarWithPicture(const App& app) {
    app.fixture.write("app.jar", zipbuild::build({{"META-INF/MANIFEST.MF",
                                                   "Manifest-Version: 1.0\r\nSplashScreen-Image: pics/halves.gif\r\n\r\n"},
                                                  {"pics/halves.gif", uia::readFile(picture("halves.gif"))}}));
}

struct JarPicture {
    const char* name;
    bool builtJar;    // the test build's jarapp.jar (a 48 x 36 picture), else the jar of writeJarWithPicture
    bool iniPicture;  // the INI names large.bmp
    RECT rect;
};

class JarSplash : public testing::TestWithParam<JarPicture> {};

TEST_P(JarSplash, ShowsTheManifestsPictureUnlessTheIniNamesOne) {
    const JarPicture& c = GetParam();
    App app(c.iniPicture ? splashSetting("large.bmp") : "", kHoldMain, "", kJarLine);
    if (c.builtJar) app.fixture.copyIn(uia::testBinDir() + "bridge_jvm\\java\\jarapp.jar", "app.jar");
    else writeJarWithPicture(app);
    uia::Process process = uia::startLauncher(app.exe);
    HWND window = uia::waitForWindow(process.pid(), isSplash);
    ASSERT_NE(window, nullptr);
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_TRUE(EqualRect(&rect, &c.rect)) << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    app.releaseMain();
    EXPECT_EQ(process.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, JarSplash,
                         testing::Values(JarPicture{"BuiltApplicationJar", true, false, {488, 366, 536, 402}},
                                         JarPicture{"DeflatedGif", false, false, {492, 369, 532, 399}},
                                         JarPicture{"IniPictureWins", false, true, {-38, -16, 1063, 785}}),
                         [](const testing::TestParamInfo<JarPicture>& info) { return info.param.name; });

TEST(JarSplash, NoSplashSwitchShowsNone) {
    App app("", std::string("create_delay_ms=500\n") + kHoldMain, "", kJarLine);
    writeJarWithPicture(app);
    uia::Process process = uia::startLauncher(app.exe, "-nosplash");
    ASSERT_TRUE(app.waitForMain());
    EXPECT_TRUE(splashWindows(process.pid()).empty());
    app.releaseMain();
    EXPECT_EQ(process.exitCode(), 0);
}

TEST(NativeSplash, TakesTheJarsPictureFromMemoryWithTheJarsName) {
    App app("Preffer Native Splash Screen=Yes\n", "create_delay_ms=500\nmain_delay_ms=500\n", "full", kJarLine);
    writeJarWithPicture(app);
    uia::Process process = uia::startLauncher(app.exe);
    ASSERT_TRUE(app.waitForMain());
    EXPECT_TRUE(splashWindows(process.pid()).empty());
    EXPECT_EQ(process.exitCode(), 0);
    size_t size = uia::readFile(picture("halves.gif")).size();
    EXPECT_EQ(app.splashLog(),
              (std::vector<std::string>{"SplashInit", "SplashLoadMemory " + std::to_string(size),
                                        "SplashSetFileJarName pics/halves.gif|" + app.fixture.path("app.jar"),
                                        "SplashClose"}));
}

}  // namespace
