#include "app/paths.h"

#include <windows.h>

#include "app/owned_resource.h"
#include "app/text.h"

bool entryExists(const std::string& path) {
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

std::string folderOf(const std::string& path) {
    size_t slash = lastBackslash(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool isAbsolutePath(const std::string& path) {
    return path.size() >= 2 && (path[1] == ':' || (path[0] == '\\' && path[1] == '\\'));
}
