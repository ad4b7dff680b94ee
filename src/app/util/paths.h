// Path helpers: every cut and search of a path goes through these (UTF-8 and double-byte aware), and
// every file call takes its path from filePath.
#pragma once
#include <string>
#include <vector>

#include "app/util/text.h"

// path as the wide file calls take it, at any length: a long full path in its "\\?\" form, which
// Windows without the long-path setting needs beyond 259 characters.
WideText filePath(const std::string& path);
// The full path of path (GetFullPathNameW, at any length); false when none can be formed.
bool fullPathOf(const WideText& path, WideText& full);

// The whole content of the file at path; false when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& bytes);
// Writes bytes as the file's whole content, the file made when missing; false on failure.
bool writeWholeFile(const std::string& path, const std::string& bytes);

// The folder search would find an entry (file or folder) at path; a name without wildcards is
// looked up directly.
bool entryExists(const std::string& path);

// Offset of the last backslash that is a character of its own, not the trail byte of a double-byte
// character; npos without one.
size_t lastBackslash(const std::string& path);

// The same for the last backslash or slash: Windows takes either as a separator.
size_t lastPathSeparator(const std::string& path);

// The path up to and including its last backslash; empty without one.
std::string folderOf(const std::string& path);

// folder with a backslash appended when it does not end in one.
std::string withTrailingBackslash(const std::string& folder);

// Cuts the path before its last backslash, n times.
std::string stripPathComponents(const std::string& path, int n);

// Paths as the file system compares them (letters in any case), each looked up in constant time
// on average: a search that offers thousands of folders stays linear in them.
class PathSet {
public:
    // False when the set holds path already, in any case of its letters.
    bool insert(const std::string& path);

private:
    void place(std::string key);
    std::vector<std::string> slots_;  // open addressing, a power of two of them; empty: free
    size_t used_ = 0;
};

// A drive path (second character ':') or a UNC path: not relative to the launcher's folder.
bool isAbsolutePath(const std::string& path);

// A drive root ("C:\", "C:/") or a UNC path: independent of the current directory and drive, which
// may be any folder the user opened a document from.
bool isFullPath(const std::string& path);
