// Small path helpers shared by the subsystems.
#pragma once
#include <string>

// The folder search (FindFirstFileA) would find an entry (file or folder) at path; a name without
// wildcards is looked up directly.
bool entryExists(const std::string& path);

// Offset of the last backslash that is a character of its own, not the trail byte of a double-byte
// character; npos without one.
size_t lastBackslash(const std::string& path);

// The path up to and including its last backslash (double-byte aware); empty without one.
std::string folderOf(const std::string& path);

// A drive path (second character ':') or a UNC path; anything else is relative to some folder.
bool isAbsolutePath(const std::string& path);
