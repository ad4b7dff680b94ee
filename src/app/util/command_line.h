// The launcher's own word rule for the command line and the "Cmd" setting.
#pragma once
#include <string>
#include <vector>

// The words of GetCommandLineA without the executable's name.
std::vector<std::string> readCommandLine();
// Appends the words of text: space-separated, quotes open only at a word start, no escapes.
void splitCommandLine(const std::string& text, std::vector<std::string>& words);
