// Entry point of the launcher executable.
#include <windows.h>

#include "app/launcher.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int exitCode;
    {
        Launcher launcher;
        SetThreadLocale(GetSystemDefaultLCID());
        DefWindowProcA(nullptr, 0, 0, 0);
        exitCode = launcher.initialize() ? launcher.run() : -1;
    }
    return exitCode;
}
