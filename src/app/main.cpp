// Entry point of the launcher executable.
#include "app/main.h"

#include <windows.h>

#include "app/launcher.h"
#include "messages/diagnostic_report.h"

int runLauncher() {
    int exitCode;
    {
        Launcher launcher;
        SetThreadLocale(GetSystemDefaultLCID());
        exitCode = launcher.initialize() ? launcher.run() : -1;
        reportPhase("run");
    }
    // After the tear-down, which waits for the application's last non-daemon thread.
    reportPhase("tear-down");
    reportLine("exit code: %d", exitCode);
    return exitCode;
}

// The C runtime's start-up calls it; the 32-bit MinGW launcher starts in app/process_start.cpp.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return runLauncher(); }
