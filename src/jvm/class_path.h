// The Java class path from the "Class Path" entries, wildcards searched against the launcher's folder.
#pragma once
#include <string>
#include <vector>

// The entries of classPathText (";"-separated, %NAME% expanded), each followed by ';', and the
// executable at modulePath when embeddedJar; empty when nothing was assembled. unmatched, when
// given, receives the relative and wildcard entries that matched no file (as written), and with
// checkAbsolute also the absolute ones that name nothing.
std::string assembleClassPath(const std::string& classPathText, bool embeddedJar, const std::string& modulePath,
                              std::vector<std::string>* unmatched = nullptr, bool checkAbsolute = false);
// Appends the matches of a relative or wildcard entry, each followed by ';'; false when none.
bool expandClassPathEntry(const std::string& launcherFolder, const std::string& entry, std::string& result);
