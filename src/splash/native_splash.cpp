/*
 * Drives the runtime's splash library through functions looked up by name at run time, so the
 * launcher does not link against it. The close function kept in the launcher connects a start with
 * the later closeNativeSplash.
 */
#include "splash/native_splash.h"

#include <windows.h>

#include "app/launcher.h"

namespace {
using SplashInitFunction = void(__cdecl*)();
using SplashLoadFileFunction = void(__cdecl*)(const char*);
using SplashSetFileJarNameFunction = void(__cdecl*)(const char*, const char*);

template <typename Function>
Function entry(HMODULE library, const char* name) {
    // A name the library does not export gives null, which callers must test before calling.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}
}  // namespace

bool startNativeSplash(const std::string& libraryPath, const std::string& image, Launcher& launcher) {
    // Stays loaded for the life of the process.
    HMODULE library = LoadLibraryA(libraryPath.c_str());
    if (!library) return false;
    auto init = entry<SplashInitFunction>(library, "SplashInit");
    auto loadFile = entry<SplashLoadFileFunction>(library, "SplashLoadFile");
    auto setFileJarName = entry<SplashSetFileJarNameFunction>(library, "SplashSetFileJarName");
    auto close = entry<SplashCloseFunction>(library, "SplashClose");

    // A close function left by an earlier start is called before it is replaced, since its splash
    // could not be closed afterwards.
    if (close != launcher.splashCloseEntry) {
        if (launcher.splashCloseEntry) launcher.splashCloseEntry();
        launcher.splashCloseEntry = close;
    }
    // Checked before the first call, so an incomplete library shows nothing.
    if (!init || !loadFile || !setFileJarName) return false;
    init();
    loadFile(image.c_str());
    setFileJarName(image.c_str(), "");
    return true;
}

void closeNativeSplash(Launcher& launcher) {
    SplashCloseFunction close = launcher.splashCloseEntry;
    launcher.splashCloseEntry = nullptr;
    if (close) close();
}
