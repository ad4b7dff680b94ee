#include "runtime/registry_view.h"

#include "app/util/architecture.h"

REGSAM runtimeRegistryAccess(bool otherArchitecture) {
    // A process reads its own architecture's view by default; the other one only when asked.
    return KEY_READ | (otherArchitecture ? kOtherRegistryView : 0);
}

bool readRegistryText(HKEY key, const char* name, bool stringsOnly, std::string& text) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0) return false;
    if (stringsOnly && type != REG_SZ) return false;
    std::string data(size, '\0');
    if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&data[0]), &size) != ERROR_SUCCESS)
        return false;
    text.assign(data.c_str());  // up to the first NUL
    return !text.empty() || !stringsOnly;
}
