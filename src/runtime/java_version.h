// Java version numbers as four numeric parts.
#pragma once
#include <string>

struct JavaVersion {
    int parts[4] = {0, 0, 0, 0};
    int partCount = 0;
};

// Parses digit groups of text; missing parts get fill. False leaves the zero value.
bool parseJavaVersion(const std::string& text, int fill, JavaVersion& version);
std::string formatJavaVersion(const JavaVersion& version);
int compareJavaVersions(const JavaVersion& a, const JavaVersion& b);
bool operator==(const JavaVersion& a, const JavaVersion& b);
bool operator!=(const JavaVersion& a, const JavaVersion& b);
bool isUnboundedVersion(const JavaVersion& version);
bool matchesVersionPattern(const JavaVersion& pattern, const JavaVersion& version);
// Both bounds inclusive.
bool isWithinBounds(const JavaVersion& version, const JavaVersion& minimum, const JavaVersion& maximum);
