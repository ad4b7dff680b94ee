#include "app/paths.h"

#include <windows.h>

#include "app/owned_resource.h"

bool entryExists(const std::string& path) {
    WIN32_FIND_DATAA data;
    UniqueFind find(FindFirstFileA(path.c_str(), &data));
    return find.valid();
}

std::string folderOf(const std::string& path) {
    size_t length = 0;
    for (const char* p = path.c_str(); *p; p = CharNextA(p))
        if (*p == '\\') length = static_cast<size_t>(p - path.c_str()) + 1;
    return path.substr(0, length);
}

bool isAbsolutePath(const std::string& path) {
    return path.size() >= 2 && (path[1] == ':' || (path[0] == '\\' && path[1] == '\\'));
}
