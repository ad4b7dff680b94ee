// Entry point of the launcher executable.
#include <windows.h>

#include <string>

#include "app/launcher.h"
#include "app/util/text.h"
#include "messages/diagnostic_report.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int exitCode;
    {
        Launcher launcher;
        SetThreadLocale(GetSystemDefaultLCID());
        exitCode = launcher.initialize() ? launcher.run() : -1;
        reportPhase("run");
    }
    // After the tear-down, which waits for the application's last non-daemon thread.
    reportPhase("tear-down");
    if (reportEnabled()) reportLine("exit code: " + signedDecimalText(exitCode));
    return exitCode;
}
