#include "app/command_line.h"

#include <windows.h>

#include "app/launcher.h"

namespace {

bool isSpaceAt(const char* p) {
    if (IsDBCSLeadByte(static_cast<BYTE>(*p))) return false;
    WORD type = 0;
    return GetStringTypeExA(GetThreadLocale(), CT_CTYPE1, p, 1, &type) && (type & C1_SPACE);
}

// First occurrence of c at a character boundary from p, or null.
const char* findChar(const char* p, char c) {
    for (; *p; p = CharNextA(p))
        if (*p == c) return p;
    return nullptr;
}

}  // namespace

std::string trimWhiteSpace(const std::string& text) {
    const char* p = text.c_str();
    while (*p && isSpaceAt(p)) p = CharNextA(p);
    const char* end = p;
    for (const char* q = p; *q; q = CharNextA(q))
        if (!isSpaceAt(q)) end = CharNextA(q);
    return std::string(p, end);
}

void splitCommandLine(const std::string& text, std::vector<std::string>& words) {
    const char* p = text.c_str();
    while (*p) {
        if (*p == '"') {
            const char* close = findChar(p + 1, '"');
            if (!close) {
                words.emplace_back(p + 1);
                return;
            }
            words.emplace_back(p + 1, close);
            p = close + 1;
        } else {
            const char* space = findChar(p, ' ');
            if (!space) {
                words.emplace_back(p);
                return;
            }
            words.emplace_back(p, space);
            p = space;
        }
        while (*p == ' ') ++p;
    }
}

void readCommandLine(Launcher& launcher) {
    splitCommandLine(trimWhiteSpace(GetCommandLineA()), launcher.arguments);
    if (!launcher.arguments.empty()) launcher.arguments.erase(launcher.arguments.begin());
}

int findArgument(const std::vector<std::string>& list, const char* text) {
    for (size_t index = 0; index < list.size(); ++index)
        if (lstrcmpA(list[index].c_str(), text) == 0) return static_cast<int>(index);
    return -1;
}
