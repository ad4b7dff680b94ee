// The launcher's own windows at the screen's DPI. The suite runs these on the usual 96 DPI screen and
// again in prefixes of their own whose screens have more dots per inch (LX_WINE_DPI).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "stub_splash/splash_app.h"
#include "ui/exception_dialog.h"
#include "ui/jre_not_found_dialog.h"
#include "uia.h"

namespace {

int screenDpiY() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// The DPI and the screen size (WIDTHxHEIGHT) wine-run.sh made the prefix and the display for.
TEST(ScreenDpi, IsTheOneThePrefixWasMadeFor) {
    std::string wanted = uia::environmentVariable("LX_WINE_DPI");
    int expected = wanted.empty() ? USER_DEFAULT_SCREEN_DPI : std::atoi(wanted.c_str());
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), expected);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), expected);
    ReleaseDC(nullptr, screen);

    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(uia::environmentVariable("LX_WINE_SCREEN").c_str(), "%dx%d", &width, &height), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), width);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), height);
}

// Width and height of a dialog template in dialog units (DLGTEMPLATEEX: cx and cy at bytes 22 and 24).
SIZE templateSize(int id) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));
    const BYTE* bytes = found ? static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found))) : nullptr;
    if (!bytes) return SIZE{};
    return SIZE{*reinterpret_cast<const short*>(bytes + 22), *reinterpret_cast<const short*>(bytes + 24)};
}

struct DialogCase {
    const char* name;
    int templateId;
    const char* caption;
    void (*show)();
};

void showJreNotFound() {
    JreNotFoundDialog dialog("The Java Runtime Environment (JRE) was not found.", JvmType::Default);
    dialog.show(nullptr);
}

void showJavaException() {
    JavaExceptionDialog dialog("java.lang.IllegalStateException\r\n\tat app.Main.main(Main.java:3)\r\n");
    dialog.run(nullptr);
}

DWORD WINAPI showDialog(void* parameter) {
    static_cast<const DialogCase*>(parameter)->show();
    return 0;
}

class DialogAtScreenDpi : public testing::TestWithParam<DialogCase> {};

TEST_P(DialogAtScreenDpi, FollowsItsDialogUnitsInAFontOfTheScreensDpi) {
    const DialogCase& c = GetParam();
    HANDLE thread = CreateThread(nullptr, 0, showDialog, const_cast<DialogCase*>(&c), 0, nullptr);
    ASSERT_TRUE(thread);
    HWND dialog = uia::waitForDialog(GetCurrentProcessId(), c.caption);
    if (dialog) {
        SIZE units = templateSize(c.templateId);
        RECT expected{0, 0, units.cx, units.cy};
        MapDialogRect(dialog, &expected);
        RECT client;
        GetClientRect(dialog, &client);
        EXPECT_EQ(client.right, expected.right);
        EXPECT_EQ(client.bottom, expected.bottom);

        // "MS Shell Dlg", 8 points: the dialog units grow with the font.
        LOGFONTA font = {};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
        EXPECT_EQ(font.lfHeight, -MulDiv(8, screenDpiY(), 72));
        uia::pressButton(dialog, IDCANCEL);
    }
    EXPECT_TRUE(dialog);
    EXPECT_EQ(WaitForSingleObject(thread, 20000), WAIT_OBJECT_0);
    CloseHandle(thread);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogAtScreenDpi,
                         testing::Values(DialogCase{"JreNotFound", 201, "JRE Not Found", showJreNotFound},
                                         DialogCase{"JavaException", 231, "Java Exception", showJavaException}),
                         [](const testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

// halves.bmp: 40 x 30 pixels, red above blue. At 96 DPI that is its size on the screen; elsewhere the
// window and the picture in it keep the same physical size.
TEST(SplashAtScreenDpi, KeepsThePhysicalSizeItHasAt96Dpi) {
    using namespace splashapp;
    App app(splashSetting("halves.bmp"), kHoldMain);
    uia::Process process = uia::startLauncher(app.exe);
    HWND splash = uia::waitForWindow(process.pid(), isSplash);
    ASSERT_NE(splash, nullptr);
    int dpi = screenDpiY();
    int width = MulDiv(40, dpi, USER_DEFAULT_SCREEN_DPI), height = MulDiv(30, dpi, USER_DEFAULT_SCREEN_DPI);
    RECT window;
    GetWindowRect(splash, &window);
    EXPECT_EQ(window.right - window.left, width);
    EXPECT_EQ(window.bottom - window.top, height);

    // The picture fills the window: red just inside its top edge, blue just inside its bottom edge.
    int x = window.left + width / 2;
    Sample top{x, window.top + 2, RGB(255, 0, 0)}, bottom{x, window.bottom - 3, RGB(0, 0, 255)};
    uia::keepAboveOtherWindows(splash);
    EXPECT_TRUE(screenShows(splash, top, bottom))
        << std::hex << uia::screenPixel(top.x, top.y) << " " << uia::screenPixel(bottom.x, bottom.y);
    app.releaseMain();
    EXPECT_EQ(process.exitCode(), 0);
}

}  // namespace
