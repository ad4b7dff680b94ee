#include "splash/splash_choice.h"

#include <windows.h>

#include "app/launcher.h"
#include "app/paths.h"
#include "app/system_libraries.h"
#include "config/config_file.h"
#include "jvm/process_environment.h"
#include "splash/native_splash.h"
#include "splash/splash_window.h"

namespace {
const wchar_t kDisplaySection[] = L"Display";
}

std::string findSplashLibrary(const std::string& fileName, const std::string& jvmLibraryPath) {
    // C:\jre\bin\client\jvm.dll -> C:\jre\bin\ (the folder above the library's).
    std::string path = folderOf(stripPathComponents(jvmLibraryPath, 1));
    if (path.empty()) return {};
    path += fileName;
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return path;
}

bool showSplash(Launcher& launcher) {
    std::string configPath;
    if (!getConfigPath(launcher, configPath)) return false;
    ConfigFile config(configPath, &launcher.configSections);
    launcher.splashImage = config.getValue(kDisplaySection, L"Splash Screen");
    launcher.splashShadow = config.getValue(kDisplaySection, L"Splash Screen Shadow");
    std::string preferNative = config.getValue(kDisplaySection, L"Preffer Native Splash Screen");
    if (launcher.splashImage.empty()) return true;

    // The runtime's library is looked for only when it is preferred.
    std::string library;
    if (equalsAnyCase(preferNative, "Yes")) library = findSplashLibrary("splashscreen.dll", launcher.jvmLibraryPath);
    // Either splash brings up the display on a thread of its own.
    bool native = !library.empty();
    loadSystemLibraries(native ? kDisplayLibraries : kSplashLibraries);
    if (native && startNativeSplash(library, launcher.splashImage, launcher)) return true;
    if (native) loadSystemLibraries(kSplashLibraries);

    launcher.splashWindow.reset(new SplashScreenWindow);
    // A thread that fails to start leaves no splash; the launcher goes on without one.
    launcher.splashThread.reset(
        CreateThread(nullptr, 0, splashThreadMain, &launcher, 0, &launcher.splashThreadId));
    return true;
}
