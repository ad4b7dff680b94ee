// What the "release" file in a runtime's home says about the runtime.
#pragma once
#include <string>

#include "runtime/java_version.h"

struct ReleaseInfo {
    bool versioned = false;  // JAVA_VERSION held a version such as "17.0.14", "1.8.0_412" or "21"
    JavaVersion version;     // parsed with fill 0
    bool openJ9 = false;     // IMPLEMENTOR="Eclipse OpenJ9" or JVM_VARIANT="OpenJ9" (any case)
    bool present = false;      // the file was read
    bool homeMissing = false;  // not even the folder of the file exists
};

// Reads the NAME="value" lines of a release file's text; anything it cannot read tells nothing.
ReleaseInfo parseReleaseFile(const std::string& text);

// The release file under home (ending in a backslash); nothing known when it cannot be read.
ReleaseInfo readReleaseFile(const std::string& home);
