/*
 * Cuts a command line into words and looks words up. readCommandLine trims the process's command
 * line, has it split and drops the executable's name. Trimming must come first: splitCommandLine
 * skips spaces only behind a word, so a leading space would yield an empty word.
 */
#include "app/command_line.h"

#include <windows.h>

#include "app/launcher.h"
#include "app/text.h"

std::string trimWhiteSpace(const std::string& text) {
    const char* p = text.c_str();
    while (*p && hasCharacterType(p, C1_SPACE)) p = nextCharacter(p);
    const char* end = p;
    // end moves only behind characters that are not white space, so inner spaces stay and trailing
    // ones fall away.
    for (const char* q = p; *q; q = nextCharacter(q))
        if (!hasCharacterType(q, C1_SPACE)) end = nextCharacter(q);
    return std::string(p, end);
}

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
            // No space is needed after the closing quote: "a b"c gives the words a b and c.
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

void readCommandLine(Launcher& launcher) {
    splitCommandLine(trimWhiteSpace(GetCommandLineA()), launcher.arguments);
    // splitCommandLine appends, so the first element is the executable only if the list was empty
    // before.
    if (!launcher.arguments.empty()) launcher.arguments.erase(launcher.arguments.begin());
}

int findArgument(const std::vector<std::string>& list, const char* text) {
    for (size_t index = 0; index < list.size(); ++index)
        if (lstrcmpA(list[index].c_str(), text) == 0) return static_cast<int>(index);
    return -1;
}
