// The application's main jar ("Main Jar"): what its manifest says, read before the VM exists.
#pragma once
#include <string>

#include "jar/manifest.h"

struct MainJar {
    std::string path;              // full path; empty without "Main Jar"
    JarLaunchAttributes manifest;  // Main-Class and the module lists in the ANSI code page
};

// The "Main Jar" value with %NAME% references expanded; a relative one is taken from launcherFolder.
std::string mainJarPath(const std::string& value, const std::string& launcherFolder);

// Reads the manifest of the jar at path into jar (a new one), and with picture the bytes of the
// SplashScreen-Image entry it names (none when it cannot be read). False, its message shown, when the
// jar cannot be opened or read or its manifest is damaged, and, with needsMainClass, when the jar
// names no main class.
bool readMainJar(const std::string& path, bool needsMainClass, std::string* picture, MainJar& jar);
