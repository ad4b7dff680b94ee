// Entry point of the launcher executable.
#include <windows.h>

#include <cstdlib>
#include <exception>

#include "app/launcher.h"

// Keeps libstdc++'s demangling terminate handler (and its size) out of the executable.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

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
