// The named shared block of the single-instance channel, and the codec of its argument area.
#pragma once
#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

constexpr std::size_t kArgumentAreaSize = 1040;

// The integers are little-endian, as on every Windows target.
struct SingleInstanceBlock {
    DWORD listenerThreadId;
    DWORD primaryProcessId;
    DWORD messageId;
    char argumentArea[kArgumentAreaSize];
};
static_assert(sizeof(SingleInstanceBlock) == 1052, "shared block layout");
static_assert(offsetof(SingleInstanceBlock, listenerThreadId) == 0, "shared block layout");
static_assert(offsetof(SingleInstanceBlock, primaryProcessId) == 4, "shared block layout");
static_assert(offsetof(SingleInstanceBlock, messageId) == 8, "shared block layout");
static_assert(offsetof(SingleInstanceBlock, argumentArea) == 12, "shared block layout");

// Zero-terminated arguments, then one more zero; false when they need more than 1039 bytes.
bool writeArgumentArea(const std::vector<std::string>& arguments, char* area);
// The arguments up to the first two zero bytes in a row; an area that starts with them gives none.
std::vector<std::string> readArgumentArea(const char* area);
