// Character-level helpers for ANSI texts in the thread's code page.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

// The character after the one at p, a double-byte character stepped over whole; p itself at the
// terminating zero. Kernel only: walking a text must not bring up the window system.
const char* nextCharacter(const char* p);
inline char* nextCharacter(char* p) { return const_cast<char*>(nextCharacter(static_cast<const char*>(p))); }

// value in decimal digits.
std::string decimalText(unsigned long value);

// The first c at a character boundary (double-byte characters stepped over whole), or null.
const char* findCharacter(const char* text, char c);

// The character at p has the CT_CTYPE1 type flag (C1_SPACE, C1_DIGIT, ...) in the thread locale;
// a double-byte character has none of them.
bool hasCharacterType(const char* p, WORD flag);

// word occurs in text at a character boundary, letters compared without regard to case.
bool containsAnyCase(const char* text, const char* word);

// A UTF-16 text with its terminating zero.
struct WideText {
    std::unique_ptr<wchar_t[]> chars;
    size_t length = 0;
    const wchar_t* c_str() const { return chars.get(); }
};

// Conversions between the ANSI code page (or the given one) and UTF-16, any length.
WideText widenText(const std::string& text);
std::string narrowText(const wchar_t* text, size_t length, UINT codePage = CP_ACP);
