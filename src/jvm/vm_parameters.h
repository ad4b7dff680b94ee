// "Virtual Machine Parameters": splitting with quote groups, percent memory sizes and -Xss.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/util/architecture.h"

// The VM options of "Virtual Machine Parameters", and the JVM thread's stack size an -Xss among them
// asks for (the last one counts; 0 when none does or it is no plain number).
struct VmParameters {
    std::vector<std::string> options;
    uint32_t threadStackSize = 0;
};

// Splits at blanks, spaces and tabs alike (double quotes group), and hands each token to
// processVmParameter; readMemory is asked only for a percent size. Linear in the text's length.
VmParameters splitVmParameters(const std::string& text, MemoryFigures (*readMemory)());
// Unquotes, rewrites a percent memory option, notes -Xss and appends the token.
void processVmParameter(const std::string& token, MemoryFigures (*readMemory)(), VmParameters& parameters);
// Removes grouping quotes; a doubled closing quote keeps one quote as a character.
std::string unquoteToken(const std::string& token);

// -Xms, -Xmx or -Xss ending in P/p (physical memory) or T/t (available virtual memory).
bool isPercentMemoryOption(const std::string& token);

// -Xmx50:256:1024P -> -Xmx<kilobytes>K: percent, then minimum and maximum in megabytes.
std::string percentToKilobytes(const std::string& token, const MemoryFigures& memory);

struct NumberList {
    size_t start;       // index of the first digit or ':'; the text's length when there is none
    size_t count;       // how many numbers the list has
    uint32_t first[3];  // the first three of them: no option takes more
    // The number at index, 0 beyond those kept.
    uint32_t number(size_t index) const { return index < count && index < 3 ? first[index] : 0; }
};
// Decimal numbers separated by ':' from the first digit or ':' up to the last character;
// withLast also reads the last character.
NumberList parseNumberList(const std::string& text, bool withLast = false);
// -Xss value ("512k", "1m", "1048576") in bytes; 0 when it is not one plain number.
uint32_t stackSizeFromValue(const std::string& value);
uint32_t sizeUnitMultiplier(const std::string& value);
