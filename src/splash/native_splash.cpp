#include "splash/native_splash.h"

#include <windows.h>

#include "app/util/system_libraries.h"
#include "app/util/text.h"

namespace {
using SplashInitFunction = void(__cdecl*)();
using SplashLoadFileFunction = void(__cdecl*)(const char*);
using SplashLoadMemoryFunction = void(__cdecl*)(void*, int);
using SplashSetFileJarNameFunction = void(__cdecl*)(const char*, const char*);
}  // namespace

NativeSplash::~NativeSplash() { closeNativeSplash(*this); }

bool startNativeSplash(const std::string& libraryPath, const std::string& image, NativeSplash& splash,
                       const std::string& jar, const std::string& bytes) {
    // Stays loaded for the life of the process.
    HMODULE library = LoadLibraryW(widenText(libraryPath).c_str());
    if (!library) return false;
    auto init = libraryEntry<SplashInitFunction>(library, "SplashInit");
    auto loadFile = libraryEntry<SplashLoadFileFunction>(library, "SplashLoadFile");
    auto loadMemory = libraryEntry<SplashLoadMemoryFunction>(library, "SplashLoadMemory");
    auto setFileJarName = libraryEntry<SplashSetFileJarNameFunction>(library, "SplashSetFileJarName");
    auto close = libraryEntry<SplashCloseFunction>(library, "SplashClose");

    if (close != splash.splashCloseEntry) {
        if (splash.splashCloseEntry) splash.splashCloseEntry();
        splash.splashCloseEntry = close;
    }
    if (!init || !loadFile || !setFileJarName || (!bytes.empty() && !loadMemory)) return false;
    init();
    if (bytes.empty()) loadFile(image.c_str());
    else loadMemory(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size()));
    setFileJarName(image.c_str(), jar.c_str());
    return true;
}

void closeNativeSplash(NativeSplash& splash) {
    SplashCloseFunction close = splash.splashCloseEntry;
    splash.splashCloseEntry = nullptr;
    if (close) close();
}
