// The launcher's own word rule for the command line and the "Cmd" setting.
#pragma once
#include <string>
#include <vector>

// The words of the process's command line without the executable's name; false when the process's
// code page cannot represent the command line (only outside UTF-8 mode).
bool readCommandLine(std::vector<std::string>& words);
// Appends the words of text: space-separated, quotes open only at a word start, no escapes.
void splitCommandLine(const std::string& text, std::vector<std::string>& words);
