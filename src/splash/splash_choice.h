// Chooses between no splash, the runtime's splash library and the own window.
#pragma once
#include <string>

#include "config/settings.h"
#include "splash/native_splash.h"
#include "splash/splash_window.h"

// Starts the runtime's splash library when the settings prefer it and the runtime at jvmLibraryPath
// has one: its splash comes up at once, before the VM, where the runtime's own splash support
// expects it. True when the own window is to show the picture instead (prepareSplashWindow).
bool chooseSplash(const SplashSettings& settings, const std::string& jvmLibraryPath, NativeSplash& nativeSplash);

// fileName in the folder two levels above the JVM library, or empty when no such file exists.
std::string findSplashLibrary(const std::string& fileName, const std::string& jvmLibraryPath);
