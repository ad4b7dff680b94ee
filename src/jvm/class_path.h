// The Java class path from the "Class Path" entries, wildcards searched against the launcher's folder.
#pragma once
#include <string>

class SettingsSource;

// The entries of "Class Path", each followed by ';', and the executable for "Embedded Jar";
// empty when nothing was assembled.
std::string assembleClassPath(SettingsSource& config, const std::string& modulePath);
// Appends the matches of a relative or wildcard entry, each followed by ';'.
void expandClassPathEntry(const std::string& launcherFolder, const std::string& entry, std::string& result);
