// The splash picture as it appears on the screen.
#include <gtest/gtest.h>

#include "stub_splash/splash_app.h"

namespace {

using namespace splashapp;

struct OnScreen {
    const char* name;
    const char* picture;
    Sample first, second;
};

class SplashOnScreen : public testing::TestWithParam<OnScreen> {};

TEST_P(SplashOnScreen, ShowsThePicture) {
    App app(splashSetting(GetParam().picture), kHoldMain);
    uia::Process process = uia::startLauncher(app.exe);
    HWND window = uia::waitForWindow(process.pid(), isSplash);
    ASSERT_NE(window, nullptr);
    uia::keepAboveOtherWindows(window);
    // A window is shown before it is painted: poll while it stands.
    const Sample& a = GetParam().first;
    const Sample& b = GetParam().second;
    EXPECT_TRUE(screenShows(window, a, b)) << std::hex << uia::screenPixel(a.x, a.y) << " " << uia::screenPixel(b.x, b.y);
    // Released only after the pixels have been compared, as the failure message reads the screen
    // once more and needs the splash still standing.
    app.releaseMain();
    EXPECT_EQ(process.exitCode(), 0);
}

// The points suit a 1024 x 768 screen. The 40 x 30 picture centred there covers rows 369 to 398
// and changes colour at 384, so 372 is red and 396 blue. The large one has to reach both opposite
// corners of the screen.
INSTANTIATE_TEST_SUITE_P(
    Pictures, SplashOnScreen,
    testing::Values(OnScreen{"Upright", "halves.bmp", {512, 372, RGB(255, 0, 0)}, {512, 396, RGB(0, 0, 255)}},
                    OnScreen{"OverTheEdges", "large.bmp", {0, 0, RGB(0, 128, 0)}, {1023, 767, RGB(0, 128, 0)}}),
    [](const testing::TestParamInfo<OnScreen>& info) { return info.param.name; });

}  // namespace
