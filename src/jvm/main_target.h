// What the VM starts: the main class that the INI or the main jar's manifest names, or a main module;
// and the name the JDK's tools know the process by.
#pragma once
#include <string>

#include "jar/main_jar.h"
#include "runtime/java_version.h"

struct RuntimeChoice;
struct Settings;
struct SplashSettings;

struct MainTarget {
    MainJar jar;             // jar.path empty without "Main Jar"
    std::string mainClass;   // dots turned into slashes; with a main module the class in it as named
                             // (dots), empty for the one its descriptor names
    std::string mainModule;  // empty: the main class is found through the class path
    std::string command;     // what sun.java.command names before the arguments
    bool runtimeVersionKnown = false;
    JavaVersion runtimeVersion;  // of the chosen runtime, when a module key or the manifest needs it
};

// Fills a new target, reading the main jar when there is one; splash (null without one) gets the
// picture its manifest names when it names none itself. False, its message shown, when the jar
// cannot be read or nothing names a main class, or when the module keys are set and the runtime is
// known to be older than Java 9.
bool resolveMainTarget(const Settings& settings, const std::string& modulePath, const RuntimeChoice& runtime,
                       SplashSettings* splash, MainTarget& target);

// The Java release a version names: 8 for 1.8.0_412, 17 for 17.0.14.
int javaFeatureRelease(const JavaVersion& version);
