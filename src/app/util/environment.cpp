#include "app/util/environment.h"

#include <windows.h>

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
// reference to a set variable stays, and the search for a reference goes on after it.
std::string expandEnvironment(const std::string& text) {
    std::string result;
    for (const char* p = text.c_str(); *p;) {
        if (*p == '%') {
            const char* close = findCharacter(p + 1, '%');
            std::string value;
            if (close && readEnvironmentVariable(std::string(p + 1, close), value)) {
                result += value;
                p = close + 1;
                continue;
            }
        }
        const char* next = nextCharacter(p);
        result.append(p, next);
        p = next;
    }
    return result;
}
