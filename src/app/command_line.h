// The launcher's own word rule for the command line and the "Cmd" setting.
#pragma once
#include <string>
#include <vector>

struct Launcher;

// Fills launcher.arguments from GetCommandLineA, without the executable's name.
void readCommandLine(Launcher& launcher);
// Appends the words of text: space-separated, quotes open only at a word start, no escapes.
void splitCommandLine(const std::string& text, std::vector<std::string>& words);
// Index of the first element equal to text (case-sensitive), or -1.
int findArgument(const std::vector<std::string>& list, const char* text);
// Removes leading and trailing C1_SPACE characters of the thread locale.
std::string trimWhiteSpace(const std::string& text);
