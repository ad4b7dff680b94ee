// The arguments a second start hands over: their encoding in the request it sends.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

constexpr std::size_t kArgumentAreaSize = 1040;

// The bytes the arguments take: each with its zero, then the one more zero that ends them.
std::size_t argumentAreaBytes(const std::vector<std::string>& arguments);
// Zero-terminated arguments, then one more zero; false when they need more than kArgumentAreaSize.
bool writeArgumentArea(const std::vector<std::string>& arguments, char* area);
// The arguments up to the first two zero bytes in a row; an area that starts with them gives none.
std::vector<std::string> readArgumentArea(const char* area);
