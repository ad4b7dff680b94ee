#include "splash/native_splash.h"

#include <windows.h>

#include "app/util/system_libraries.h"
#include "app/util/text.h"

namespace {
using SplashInitFunction = void(__cdecl*)();
using SplashLoadFileFunction = void(__cdecl*)(const char*);
using SplashSetFileJarNameFunction = void(__cdecl*)(const char*, const char*);
}  // namespace

NativeSplash::~NativeSplash() { closeNativeSplash(*this); }

bool startNativeSplash(const std::string& libraryPath, const std::string& image, NativeSplash& splash) {
    // Stays loaded for the life of the process.
    HMODULE library = LoadLibraryW(widenText(libraryPath).c_str());
    if (!library) return false;
    auto init = libraryEntry<SplashInitFunction>(library, "SplashInit");
    auto loadFile = libraryEntry<SplashLoadFileFunction>(library, "SplashLoadFile");
    auto setFileJarName = libraryEntry<SplashSetFileJarNameFunction>(library, "SplashSetFileJarName");
    auto close = libraryEntry<SplashCloseFunction>(library, "SplashClose");

    if (close != splash.splashCloseEntry) {
        if (splash.splashCloseEntry) splash.splashCloseEntry();
        splash.splashCloseEntry = close;
    }
    if (!init || !loadFile || !setFileJarName) return false;
    init();
    loadFile(image.c_str());
    setFileJarName(image.c_str(), "");
    return true;
}

void closeNativeSplash(NativeSplash& splash) {
    SplashCloseFunction close = splash.splashCloseEntry;
    splash.splashCloseEntry = nullptr;
    if (close) close();
}
