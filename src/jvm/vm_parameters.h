// "Virtual Machine Parameters": splitting with quote groups, percent memory sizes and -Xss.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/architecture.h"

struct Launcher;

// Splits at spaces (double quotes group) and hands each token to processVmParameter.
void splitVmParameters(const std::string& text, Launcher& launcher, std::vector<std::string>& list);
// Unquotes, rewrites a percent memory option, notes -Xss and appends the token.
void processVmParameter(Launcher& launcher, const std::string& token, std::vector<std::string>& list);
// Removes grouping quotes; a doubled closing quote keeps one quote as a character.
std::string unquoteToken(const std::string& token);

// -Xms, -Xmx or -Xss ending in P/p (physical memory) or T/t (available virtual memory).
bool isPercentMemoryOption(const std::string& token);

// -Xmx50:256:1024P -> -Xmx<kilobytes>K: percent, then minimum and maximum in megabytes.
void percentToKilobytes(Launcher& launcher, std::string& token);
std::string percentToKilobytes(const std::string& token, const MemoryFigures& memory);

struct NumberList {
    size_t start;  // index of the first digit or ':'; the text's length when there is none
    std::vector<uint32_t> numbers;
};
// Decimal numbers separated by ':' from the first digit or ':' up to the last character;
// withLast also reads the last character.
NumberList parseNumberList(const std::string& text, bool withLast = false);
// -Xss value ("512k", "1m", "1048576") in bytes; 0 when it is not one plain number.
uint32_t stackSizeFromValue(const std::string& value);
uint32_t sizeUnitMultiplier(const std::string& value);
