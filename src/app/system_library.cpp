/*
 * Returns a module already loaded under the given name, or else loads it from the system folder by
 * full path.
 */
#include "app/system_library.h"

#include <string>

HMODULE systemLibrary(const char* fileName) {
    if (HMODULE loaded = GetModuleHandleA(fileName)) return loaded;
    char folder[MAX_PATH];
    UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    std::string path = std::string(folder, length) + "\\" + fileName;
    return LoadLibraryA(path.c_str());
}
