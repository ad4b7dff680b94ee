// Chooses between no splash, the runtime's splash library and the own window.
#pragma once
#include <string>

struct Launcher;

// False only when the configuration path is not available.
bool showSplash(Launcher& launcher);

// fileName in the folder two levels above the JVM library, or empty when no such file exists.
std::string findSplashLibrary(const std::string& fileName, const std::string& jvmLibraryPath);
