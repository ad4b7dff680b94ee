// The launcher's own splash window, on a thread of its own.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "app/util/owned_resource.h"

struct SplashScreenWindow {
    HWND window = nullptr;
    UniqueGdiObject splashBitmap;  // the picture drawn at its pixel size

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
};

// The own splash of a start: the window object, the thread that runs it and what it shows.
struct SplashWindow {
    std::string image;
    std::string picture;  // the picture's bytes, when it comes from a jar: image is then its entry name
    bool shadow = false;
    std::unique_ptr<SplashScreenWindow> window;
    UniqueHandle thread;
    DWORD threadId = 0;

    SplashWindow() = default;
    ~SplashWindow();
    SplashWindow(const SplashWindow&) = delete;
    SplashWindow& operator=(const SplashWindow&) = delete;
};

extern const char kSplashWindowClass[];

// Shows image (or the picture in bytes when there are any) in a window of its own on a new thread; a
// thread that fails to start leaves no splash.
void startSplashWindow(SplashWindow& splash, const std::string& image, bool shadow, const std::string& bytes = {});

// Body of the splash thread; the parameter is the SplashWindow.
DWORD WINAPI splashThreadMain(void* splash);

// Registers the class, loads (from bytes when there are any) and renders the picture, creates the
// hidden window centred on the screen.
HWND createSplashWindow(SplashScreenWindow& window, const std::string& fileName, bool shadow,
                        const std::string& bytes = {});

// Closes the own splash window and waits for its thread; harmless when there is none.
// Must not run on the splash thread.
void closeSplashWindow(SplashWindow& splash);
