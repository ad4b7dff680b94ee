#include "splash/splash_choice.h"

#include <windows.h>

#include "app/util/paths.h"
#include "app/util/system_libraries.h"

std::string findSplashLibrary(const std::string& fileName, const std::string& jvmLibraryPath) {
    // C:\jre\bin\client\jvm.dll -> C:\jre\bin\ (the folder above the library's).
    std::string path = folderOf(stripPathComponents(jvmLibraryPath, 1));
    if (path.empty()) return {};
    path += fileName;
    DWORD attributes = GetFileAttributesW(filePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return path;
}

bool chooseSplash(const SplashSettings& settings, const std::string& jvmLibraryPath, NativeSplash& nativeSplash) {
    if (settings.image.empty()) return false;
    // The runtime's library is looked for only when it is preferred.
    std::string library;
    if (settings.preferNative) library = findSplashLibrary("splashscreen.dll", jvmLibraryPath);
    if (library.empty()) return true;
    // It brings up the display on a thread of its own.
    loadSystemLibraries(kDisplayLibraries);
    return !startNativeSplash(library, settings.image, nativeSplash, settings.jar, settings.picture);
}
