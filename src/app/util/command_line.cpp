#include "app/util/command_line.h"

#include <windows.h>

#include "app/util/text.h"

void splitCommandLine(const std::string& text, std::vector<std::string>& words) {
    const char* p = text.c_str();
    while (*p) {
        if (*p == '"') {
            const char* close = findCharacter(p + 1, '"');
            if (!close) {
                words.push_back(std::string(p + 1));
                return;
            }
            words.push_back(std::string(p + 1, close));
            p = close + 1;
        } else {
            const char* space = findCharacter(p, ' ');
            if (!space) {
                words.push_back(std::string(p));
                return;
            }
            words.push_back(std::string(p, space));
            p = space;
        }
        while (*p == ' ') ++p;
    }
}

namespace {

// The command line with its first word, the executable's name as the command line spells it, made
// an empty quoted word: the name is no argument, and the process's code page need not hold it.
WideText withoutProgramName(const wchar_t* line) {
    const wchar_t* p = line;
    while (*p == L' ' || (*p >= L'\t' && *p <= L'\r')) ++p;
    wchar_t end = *p == L'"' ? L'"' : L' ';
    if (end == L'"') ++p;
    while (*p && *p != end) ++p;
    if (*p && end == L'"') ++p;
    return wideJoin(L"\"\"", 2, p, static_cast<size_t>(lstrlenW(p)));
}

}  // namespace

// Read wide: the narrow command line of a legacy code page holds look-alikes for what it lacks (a file
// dropped on the executable would arrive under another file's name).
bool readCommandLine(std::vector<std::string>& words) {
    WideText line = withoutProgramName(GetCommandLineW());
    std::string text;
    if (!narrowExactly(line, text)) return false;
    splitCommandLine(trimWhiteSpace(text), words);
    if (!words.empty()) words.erase(words.begin());
    return true;
}
