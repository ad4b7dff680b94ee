// Environment variables of the process, read at any length and in any code page.
#pragma once
#include <string>

// The variable's value; false when it is not set, or when the process's code page cannot represent
// it (only outside UTF-8 mode): it then counts as not set.
bool readEnvironmentVariable(const std::string& name, std::string& value);
// %NAME% references to set variables replaced by their values, at any length.
std::string expandEnvironment(const std::string& text);
