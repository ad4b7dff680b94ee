// The Java class path from the "Class Path" entries, wildcards searched against the launcher's folder.
#pragma once
#include <string>

// The entries of classPathText (";"-separated, %NAME% expanded), each followed by ';', and the
// executable at modulePath when embeddedJar; empty when nothing was assembled. False (message 240
// shown) when a file found has a name the process's code page cannot represent (only outside
// UTF-8 mode).
bool assembleClassPath(const std::string& classPathText, bool embeddedJar, const std::string& modulePath,
                       std::string& classPath);
// Appends the matches of a relative or wildcard entry, each followed by ';'; false as above.
bool expandClassPathEntry(const std::string& launcherFolder, const std::string& entry, std::string& result);
