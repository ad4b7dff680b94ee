// Character, list and comparison helpers for texts in the process's code page: UTF-8 where Windows
// honours the manifest's setting (10 1903 and later), else the system's legacy ANSI code page, which
// may be a double-byte one.
#pragma once
#include <windows.h>

#include <initializer_list>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The character after the one at p, a UTF-8 sequence or a double-byte character stepped over
// whole; p itself at the terminating zero. Kernel only: walking a text must not bring up the window
// system.
const char* nextCharacter(const char* p);
inline char* nextCharacter(char* p) { return const_cast<char*>(nextCharacter(static_cast<const char*>(p))); }

// The pieces one after the other, made in one step (a chain of + makes a text for each piece).
std::string joinText(std::initializer_list<std::string_view> pieces);

// value in decimal digits.
std::string decimalText(unsigned long value);

// The first c at a character boundary (double-byte characters stepped over whole), or null.
const char* findCharacter(const char* text, char c);

// The character at p has the CT_CTYPE1 type flag (C1_SPACE, C1_DIGIT, ...) in the thread locale;
// a character of several bytes has none of them.
bool hasCharacterType(const char* p, WORD flag);

// word (ASCII) occurs in text at a character boundary, its letters compared without regard to case.
// No locale's comparison: a name is searched in a folder or key path at every character.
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

// Conversions between the process's code page (or the one given) and UTF-16, any length. narrowText maps what the code
// page lacks to look-alikes (Windows' best fit) and is for what is only shown; narrowExactly is false
// when the text does not convert back to the same characters, so that a name the code page cannot
// hold never becomes the name of another file or folder.
WideText widenText(const std::string& text, UINT codePage = CP_ACP);
std::string narrowText(const wchar_t* text, size_t length, UINT codePage = CP_ACP);
bool narrowExactly(const wchar_t* text, size_t length, std::string& narrow, UINT codePage = CP_ACP);
inline bool narrowExactly(const WideText& text, std::string& narrow, UINT codePage = CP_ACP) {
    return narrowExactly(text.c_str(), text.length, narrow, codePage);
}
// A copy of the first length characters of text; first followed by second.
WideText wideCopy(const wchar_t* text, size_t length);
WideText wideJoin(const wchar_t* first, size_t firstLength, const wchar_t* second, size_t secondLength);
