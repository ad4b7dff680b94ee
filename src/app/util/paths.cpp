#include "app/util/paths.h"

#include <windows.h>

#include "app/util/owned_resource.h"
#include "app/util/text.h"

bool entryExists(const std::string& path) {
    const char* name = path.c_str() + lastBackslash(path) + 1;  // npos + 1 is the whole path
    // The folder search finds nothing for a name that ends in a backslash.
    if (!*name) return false;
    // A plain name is looked up at once; the folder search would list the folder to find it.
    bool pattern = false;
    for (const char* p = name; *p; p = nextCharacter(p)) pattern = pattern || findCharacter("*?<>\"", *p);
    if (!pattern) return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    WIN32_FIND_DATAA data;
    UniqueFind find(FindFirstFileA(path.c_str(), &data));
    return find.valid();
}

size_t lastBackslash(const std::string& path) {
    size_t found = std::string::npos;
    for (const char* p = path.c_str(); *p; p = nextCharacter(p))
        if (*p == '\\') found = static_cast<size_t>(p - path.c_str());
    return found;
}

size_t lastPathSeparator(const std::string& path) {
    size_t found = std::string::npos;
    for (const char* p = path.c_str(); *p; p = nextCharacter(p))
        if (*p == '\\' || *p == '/') found = static_cast<size_t>(p - path.c_str());
    return found;
}

std::string folderOf(const std::string& path) {
    size_t slash = lastBackslash(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withTrailingBackslash(const std::string& folder) {
    size_t slash = lastBackslash(folder);
    if (slash != std::string::npos && slash + 1 == folder.size()) return folder;
    return folder + "\\";
}

std::string stripPathComponents(const std::string& path, int n) {
    std::string result = path;
    for (int i = 0; i < n; ++i) {
        size_t slash = lastBackslash(result);
        if (slash == std::string::npos) break;
        result.erase(slash);
    }
    return result;
}

bool isAbsolutePath(const std::string& path) {
    return path.size() >= 2 && (path[1] == ':' || (path[0] == '\\' && path[1] == '\\'));
}

bool isFullPath(const std::string& path) {
    const char* p = path.c_str();
    bool letter = (p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z');
    if (letter && p[1] == ':' && (p[2] == '\\' || p[2] == '/')) return true;
    return (p[0] == '\\' || p[0] == '/') && (p[1] == '\\' || p[1] == '/');
}
