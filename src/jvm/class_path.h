// The Java class path from the "Class Path" entries, wildcards searched against the launcher's folder.
#pragma once
#include <string>

// The entries of classPathText (";"-separated, %NAME% expanded), each followed by ';', and the
// executable at modulePath when embeddedJar; empty when nothing was assembled.
std::string assembleClassPath(const std::string& classPathText, bool embeddedJar, const std::string& modulePath);
// Appends the matches of a relative or wildcard entry, each followed by ';'.
void expandClassPathEntry(const std::string& launcherFolder, const std::string& entry, std::string& result);
