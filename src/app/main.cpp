// Entry point of the launcher executable.
#include <windows.h>

#include "app/launcher.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int exitCode;
    {
        Launcher launcher;
        SetThreadLocale(GetSystemDefaultLCID());
        exitCode = launcher.initialize() ? launcher.run() : -1;
    }
    return exitCode;
}
