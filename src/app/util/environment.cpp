#include "app/util/environment.h"

#include <windows.h>

#include <cstring>

#include "app/util/text.h"

// Read wide: the narrow call counts the value in UTF-16 units and cuts a text of several bytes per
// character short, and in a legacy code page it gives look-alikes for what the code page lacks.
bool readEnvironmentVariable(const std::string& name, std::string& value) {
    WideText wideName = widenText(name);
    SetLastError(ERROR_SUCCESS);
    DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) {
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
        value.clear();
        return true;
    }
    for (;;) {
        std::unique_ptr<wchar_t[]> buffer(new wchar_t[size]);
        DWORD length = GetEnvironmentVariableW(wideName.c_str(), buffer.get(), size);
        if (length < size) return narrowExactly(buffer.get(), length, value);
        size = length;  // the value grew meanwhile
    }
}

// The rule of ExpandEnvironmentStrings without its limit of 32,767 characters: a '%' that opens no
// reference to a set variable stays, and the search for a reference goes on after it. '%' lies
// below every trail byte of a double-byte character (and of UTF-8), so a plain byte search finds
// only real ones: a class path of thousands of entries is copied in runs, not character by character.
std::string expandEnvironment(const std::string& text) {
    std::string result;
    const char* p = text.c_str();
    for (const char* percent; (percent = std::strchr(p, '%')) != nullptr;) {
        result.append(p, percent);
        const char* close = std::strchr(percent + 1, '%');
        std::string value;
        if (close && readEnvironmentVariable(std::string(percent + 1, close), value)) {
            result += value;
            p = close + 1;
        } else {
            result += '%';
            p = percent + 1;
        }
    }
    result.append(p);
    return result;
}
