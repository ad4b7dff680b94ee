// Chooses between no splash, the runtime's splash library and the own window.
#pragma once
#include <string>

#include "config/settings.h"
#include "splash/native_splash.h"
#include "splash/splash_window.h"

// Starts the splash the settings ask for, beside the runtime at jvmLibraryPath.
void showSplash(const SplashSettings& settings, const std::string& jvmLibraryPath, NativeSplash& nativeSplash,
                SplashWindow& splashWindow);

// fileName in the folder two levels above the JVM library, or empty when no such file exists.
std::string findSplashLibrary(const std::string& fileName, const std::string& jvmLibraryPath);
