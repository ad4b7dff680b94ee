// Character, list and comparison helpers for texts in the process's ANSI code page.
#pragma once
#include <windows.h>

#include <initializer_list>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The character after the one at p, a double-byte character stepped over whole; p itself at the
// terminating zero. Kernel only: walking a text must not bring up the window system.
const char* nextCharacter(const char* p);
inline char* nextCharacter(char* p) { return const_cast<char*>(nextCharacter(static_cast<const char*>(p))); }

// The pieces one after the other, made in one step (a chain of + makes a text for each piece).
std::string joinText(std::initializer_list<std::string_view> pieces);

// value in decimal digits.
std::string decimalText(unsigned long value);
// The same with a minus sign for a negative value.
std::string signedDecimalText(long value);

// The first c at a character boundary (double-byte characters stepped over whole), or null.
const char* findCharacter(const char* text, char c);

// The character at p has the CT_CTYPE1 type flag (C1_SPACE, C1_DIGIT, ...) in the thread locale;
// a double-byte character has none of them.
bool hasCharacterType(const char* p, WORD flag);

// word occurs in text at a character boundary, letters compared without regard to case.
bool containsAnyCase(const char* text, const char* word);

// text begins with prefix (byte for byte).
bool startsWith(const std::string& text, const char* prefix);

// Leading and trailing C1_SPACE characters of the thread locale removed (the command line's rule).
std::string trimWhiteSpace(const std::string& text);
// Leading and trailing blanks (space, tab, carriage return) removed. Blanks lie below every trail
// byte of a double-byte character, so the ends can be looked at byte by byte.
std::string trimBlanks(const std::string& text);

// text without one pair of enclosing quotes, when its first character is one of quotes and its
// last the same one; otherwise text unchanged.
std::string unquoted(const std::string& text, const char* quotes = "\"");

// Whole-text comparisons of setting values: case-sensitive, and letters in any case.
bool equalsExact(const std::string& value, const char* expected);
bool equalsAnyCase(const std::string& value, const char* expected);

// The length bytes at a and b are alike: ASCII letters in any case, every other byte as it is (names
// in file formats, which follow no locale).
bool sameAsciiAnyCase(const char* a, const char* b, size_t length);
inline bool equalsAsciiAnyCase(const std::string& text, const char* expected) {
    return text.size() == strlen(expected) && sameAsciiAnyCase(text.data(), expected, text.size());
}

// Splits text at each separator; a trailing separator adds no empty element.
std::vector<std::string> splitList(const std::string& text, const std::string& separator);

// Index of the first element equal to text (case-sensitive), or -1.
int findArgument(const std::vector<std::string>& list, const char* text);

// A UTF-16 text with its terminating zero.
struct WideText {
    std::unique_ptr<wchar_t[]> chars;
    size_t length = 0;
    const wchar_t* c_str() const { return chars.get(); }
};

// Conversions between the ANSI code page (or the given one) and UTF-16, any length.
WideText widenText(const std::string& text);
std::string narrowText(const wchar_t* text, size_t length, UINT codePage = CP_ACP);
