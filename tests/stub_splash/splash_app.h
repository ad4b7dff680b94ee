// Test-side helpers for the splash: an application folder with a stand-in runtime, and the
// splash windows and library calls of the launcher it runs. Header only.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include "app/util/text.h"
#include "stub_jvm/stub_runtime.h"
#include "uia/uia.h"

namespace splashapp {

inline std::string picture(const char* name) { return uia::testBinDir() + "stub_splash\\pictures\\" + name; }

inline bool isSplash(HWND window) { return uia::className(window) == "SplashScreenWindow"; }

// Every splash window of the process, shown or not.
inline std::vector<HWND> splashWindows(DWORD pid) {
    std::vector<HWND> found;
    for (HWND window : uia::topLevelWindows(pid, false))
        if (isSplash(window)) found.push_back(window);
    return found;
}

// Control line of the stand-in: main runs until App::releaseMain.
constexpr const char* kHoldMain = "main_wait_file=release\n";
// main starts a non-daemon thread that runs until App::releaseThread.
constexpr const char* kHoldThread = "non_daemon_ms=1\nnon_daemon_wait_file=release-thread\n";

// An application folder: the launcher, a stand-in runtime under jre\ (optionally with a stand-in
// splash library two folders above its jvm.dll) and the INI.
struct App {
    uia::Fixture fixture;
    std::string exe;
    std::string jvmFolder;

    // display: lines of section [Display]; splashLibrary: "", "full" or "nojar"; jre: more lines of
    // section [Java Runtime Environment].
    App(const std::string& display, const std::string& control, const std::string& splashLibrary = "",
        const std::string& jre = "") {
        jvmFolder = stubjvm::installRuntime(fixture, "jre", control);
        if (!splashLibrary.empty())
            fixture.copyIn(uia::runtimeBinDir() + "stub_splash\\" + splashLibrary + "\\splashscreen.dll",
                           "jre\\bin\\splashscreen.dll");
        exe = fixture.installLauncher("app.exe");
        fixture.writeIni("app.exe", "[Java Runtime Environment]\nMain Class=app.Main\n" + jre +
                                        "[Class Path]\nClass Path=C:\\app.jar\n[Display]\n" + display);
    }
    std::vector<std::string> jvmLog() const { return stubjvm::readLog(jvmFolder); }
    std::vector<std::string> splashLog() const {
        return splitList(uia::readFile(fixture.path("jre\\bin\\splashscreen.log")), "\n");
    }
    // With kHoldMain in the control lines main runs until this is called.
    void releaseMain() const { uia::writeFile(jvmFolder + "release", ""); }
    // With kHoldThread the application's non-daemon thread runs until this is called.
    void releaseThread() const { uia::writeFile(jvmFolder + "release-thread", ""); }
    // Waits until the stand-in's main has received its arguments.
    bool waitForMain() const {
        return uia::waitUntil([this] { return !stubjvm::values(jvmLog(), "main").empty(); });
    }
};

// The [Display] line that shows one of the built pictures.
inline std::string splashSetting(const char* pictureName) { return "Splash Screen=" + picture(pictureName) + "\n"; }

struct Sample {
    int x, y;
    COLORREF colour;
};

inline bool closeTo(COLORREF colour, COLORREF expected) {
    return std::abs(GetRValue(colour) - GetRValue(expected)) < 40 &&
           std::abs(GetGValue(colour) - GetGValue(expected)) < 40 &&
           std::abs(GetBValue(colour) - GetBValue(expected)) < 40;
}

// Polls while window stands until the screen shows both colours: a window is shown before it is painted.
inline bool screenShows(HWND window, const Sample& a, const Sample& b) {
    bool shown = false;
    uia::waitUntil([&] {
        shown = closeTo(uia::screenPixel(a.x, a.y), a.colour) && closeTo(uia::screenPixel(b.x, b.y), b.colour);
        return shown || !IsWindow(window);
    });
    return shown;
}

}  // namespace splashapp
