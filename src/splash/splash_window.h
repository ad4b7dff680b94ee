// The launcher's own splash window, on a thread of its own.
#pragma once
#include <windows.h>

#include <string>

#include "app/owned_resource.h"

struct Launcher;

struct SplashScreenWindow {
    HWND window = nullptr;
    UniqueGdiObject splashBitmap;  // the picture drawn at its pixel size

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
};

extern const char kSplashWindowClass[];

// Body of the splash thread; the parameter is the Launcher.
DWORD WINAPI splashThreadMain(void* launcher);

// Registers the class, loads and renders the picture, creates the hidden window centred on the screen.
HWND createSplashWindow(SplashScreenWindow& window, const std::string& fileName, bool shadow);

// Closes the own splash window and waits for its thread; harmless when there is none.
// Must not run on the splash thread.
void closeSplashWindow(Launcher& launcher);
