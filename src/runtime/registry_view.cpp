#include "runtime/registry_view.h"

#include <cstring>

#include "app/util/architecture.h"
#include "app/util/environment.h"

REGSAM runtimeRegistryAccess(bool otherArchitecture) {
    // A process reads its own architecture's view by default; the other one only when asked.
    return KEY_READ | (otherArchitecture ? kOtherRegistryView : 0);
}

bool registryValueText(DWORD type, const char* data, DWORD size, bool stringsOnly, std::string& text) {
    bool string = type == REG_SZ || type == REG_EXPAND_SZ;
    if (size == 0 || (stringsOnly && !string)) return false;
    text.assign(data, strnlen(data, size));  // up to the first NUL
    // An installer may name the home as "%ProgramFiles%\...": as written it would be a folder
    // of that name below whatever the current directory is.
    if (type == REG_EXPAND_SZ) text = expandEnvironment(text);
    return !text.empty() || !stringsOnly;
}

bool readRegistryText(HKEY key, const char* name, bool stringsOnly, std::string& text) {
    // One call for a value that fits, as a home does; a longer one is read again at its size.
    char buffer[2 * MAX_PATH];
    std::string large;
    char* data = buffer;
    DWORD type = 0;
    DWORD size = sizeof buffer;
    LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    if (result == ERROR_MORE_DATA) {
        large.assign(size, '\0');
        data = &large[0];
        result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    }
    return result == ERROR_SUCCESS && registryValueText(type, data, size, stringsOnly, text);
}
