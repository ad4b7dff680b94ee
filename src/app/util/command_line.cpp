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

std::vector<std::string> readCommandLine() {
    std::vector<std::string> words;
    splitCommandLine(trimWhiteSpace(GetCommandLineA()), words);
    if (!words.empty()) words.erase(words.begin());
    return words;
}
