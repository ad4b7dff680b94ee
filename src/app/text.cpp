/*
 * Steps through, searches and converts text in the ANSI code page, where a character may take two
 * bytes. The searches advance with nextCharacter, so they never start a match on a trail byte.
 */
#include "app/text.h"

// Stays put at the terminator, and takes a lead byte directly before it as one byte, so a scan
// cannot run past the end.
const char* nextCharacter(const char* p) {
    if (!*p) return p;
    return p + (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1] ? 2 : 1);
}

std::string decimalText(unsigned long value) {
    char digits[12];
    char* first = digits + sizeof digits;
    // Digits are written backwards from the end of the buffer; the test comes last so that 0 still
    // yields one digit.
    do *--first = static_cast<char>('0' + value % 10);
    while (value /= 10);
    return std::string(first, digits + sizeof digits);
}

const char* findCharacter(const char* text, char c) {
    for (const char* p = text; *p; p = nextCharacter(p))
        if (*p == c) return p;
    return nullptr;
}

bool hasCharacterType(const char* p, WORD flag) {
    if (IsDBCSLeadByte(static_cast<BYTE>(*p))) return false;
    WORD type = 0;
    return GetStringTypeExA(GetThreadLocale(), CT_CTYPE1, p, 1, &type) && (type & flag);
}

bool containsAnyCase(const char* text, const char* word) {
    int length = lstrlenA(word);
    int left = lstrlenA(text);
    // Stops once fewer bytes remain than word has, so the comparison never reads beyond text.
    for (const char* p = text; left - static_cast<int>(p - text) >= length; p = nextCharacter(p)) {
        if (CompareStringA(GetThreadLocale(), NORM_IGNORECASE, p, length, word, length) == CSTR_EQUAL) return true;
        if (!*p) break;
    }
    return false;
}

WideText widenText(const std::string& text) {
    const int size = static_cast<int>(text.size());
    int length = size > 0 ? MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0) : 0;
    if (length < 0) length = 0;
    WideText wide;
    // One extra unit, because a conversion with an explicit size writes no terminator.
    wide.chars.reset(new wchar_t[length + 1]);
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.chars.get(), length);
    wide.chars[length] = L'\0';
    wide.length = length;
    return wide;
}

std::string narrowText(const wchar_t* text, size_t length, UINT codePage) {
    if (length == 0) return {};
    const int units = static_cast<int>(length);
    int size = WideCharToMultiByte(codePage, 0, text, units, nullptr, 0, nullptr, nullptr);
    // A failed conversion gives an empty string.
    std::string narrow(size > 0 ? size : 0, '\0');
    if (size > 0) WideCharToMultiByte(codePage, 0, text, units, &narrow[0], size, nullptr, nullptr);
    return narrow;
}
