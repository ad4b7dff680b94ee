#include "runtime/registry_view.h"

#include <memory>

#include "app/util/architecture.h"
#include "app/util/text.h"

REGSAM runtimeRegistryAccess(bool otherArchitecture) {
    // A process reads its own architecture's view by default; the other one only when asked.
    return KEY_READ | (otherArchitecture ? kOtherRegistryView : 0);
}

// Read wide: in a legacy code page the narrow call gives look-alikes for what the code page lacks, and
// a runtime home under another name is another folder. Such a value is passed over.
bool readRegistryText(HKEY key, const char* name, bool stringsOnly, std::string& text) {
    WideText wideName = widenText(name);
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return false;
    if (stringsOnly && type != REG_SZ) return false;
    std::unique_ptr<wchar_t[]> data(new wchar_t[size / sizeof(wchar_t) + 1]());
    if (RegQueryValueExW(key, wideName.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(data.get()), &size) !=
        ERROR_SUCCESS)
        return false;
    // Up to the first NUL.
    if (!narrowExactly(data.get(), static_cast<size_t>(lstrlenW(data.get())), text)) return false;
    return !text.empty() || !stringsOnly;
}
