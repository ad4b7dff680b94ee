#include "runtime/registry_view.h"

#include <memory>

#include "app/util/architecture.h"
#include "app/util/environment.h"
#include "app/util/text.h"

REGSAM runtimeRegistryAccess(bool otherArchitecture) {
    // A process reads its own architecture's view by default; the other one only when asked.
    return KEY_READ | (otherArchitecture ? kOtherRegistryView : 0);
}

bool registryValueText(DWORD type, const wchar_t* data, DWORD size, bool stringsOnly, std::string& text) {
    bool string = type == REG_SZ || type == REG_EXPAND_SZ;
    if (size == 0 || (stringsOnly && !string)) return false;
    size_t length = 0;  // up to the first NUL
    for (size_t units = size / sizeof(wchar_t); length < units && data[length];) ++length;
    if (!narrowExactly(data, length, text)) return false;
    // An installer may name the home as "%ProgramFiles%\...": as written it would be a folder
    // of that name below whatever the current directory is.
    if (type == REG_EXPAND_SZ) text = expandEnvironment(text);
    return !text.empty() || !stringsOnly;
}

// Read wide: in a legacy code page the narrow call gives look-alikes for what the code page lacks, and
// a runtime home under another name is another folder. Such a value is passed over.
bool readRegistryText(HKEY key, const wchar_t* name, bool stringsOnly, std::string& text) {
    // One call for a value that fits, as a home does; a longer one is read again at its size.
    wchar_t buffer[MAX_PATH + 1];
    std::unique_ptr<wchar_t[]> large;
    wchar_t* data = buffer;
    DWORD type = 0;
    DWORD size = sizeof buffer;
    LONG result = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    if (result == ERROR_MORE_DATA) {
        large.reset(new wchar_t[size / sizeof(wchar_t) + 1]());
        data = large.get();
        result = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    }
    return result == ERROR_SUCCESS && registryValueText(type, data, size, stringsOnly, text);
}
