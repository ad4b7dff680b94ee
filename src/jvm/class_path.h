// The Java class path from the "Class Path" entries, wildcards searched against the launcher's folder.
#pragma once
#include <string>
#include <vector>

// The entries of classPathText (";"-separated, %NAME% expanded), each followed by ';', and the
// executable at modulePath when embeddedJar; empty when nothing was assembled. unmatched, when
// given, receives the relative and wildcard entries that matched no file (as written), and with
// checkAbsolute also the absolute ones that name nothing. A file found whose name the process's code
// page cannot represent (only outside UTF-8 mode) is reported (message 240) and ends the assembly:
// the result is empty and unnamed, when given, set.
std::string assembleClassPath(const std::string& classPathText, bool embeddedJar, const std::string& modulePath,
                              std::vector<std::string>* unmatched = nullptr, bool checkAbsolute = false,
                              bool* unnamed = nullptr);
