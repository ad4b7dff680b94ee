// The text of an INI file: its encoding told by its bytes, its sections and keys as the profile
// functions of Windows read them, and the text with one value set. Pure: no file, no system call.
#pragma once
#include <cstddef>
#include <vector>

// UTF-16 LE and UTF-8 with their byte-order marks, UTF-8 without one when the bytes are valid UTF-8
// (plain ASCII is), else the system's legacy ANSI code page (a file written years ago).
enum class IniEncoding { Legacy, Utf8, Utf8WithBom, Utf16 };

IniEncoding detectIniEncoding(const char* bytes, size_t size);

// The characters of bytes; the byte-order mark is not part of them. decodeUtf8 is false when the
// bytes are not UTF-8 (overlong forms, surrogates and values beyond U+10FFFF are not); with a text
// to fill it goes on, each byte that starts no sequence read as U+FFFD.
bool decodeUtf8(const char* bytes, size_t size, std::vector<wchar_t>* text);
void decodeUtf16(const char* bytes, size_t size, std::vector<wchar_t>& text);

// A stretch of the text.
struct TextSpan {
    size_t begin = 0;
    size_t length = 0;
};

// A line of a section that is no comment: "key=value", or a key alone.
struct IniEntry {
    TextSpan line;   // the line without its line break
    TextSpan key;    // without the blanks around it
    TextSpan value;  // without the blanks around it, quotes kept
};

struct IniSection {
    TextSpan name;      // between '[' and the line's last ']', as written
    size_t contentEnd;  // after the section's last line that is not blank: where a new line goes
    std::vector<IniEntry> entries;
};

// The sections in file order (a name may come twice: the first counts); lines before the first
// section and comment lines (';' first) are no entries. Blanks are spaces, tabs and carriage
// returns; lines end at each line feed.
std::vector<IniSection> parseIniText(const wchar_t* text, size_t length);

// The span of text holds name (letters of ASCII compared without regard to case), followed by
// suffix when it is not null.
bool namesMatch(const wchar_t* text, const TextSpan& span, const wchar_t* name, const wchar_t* suffix = nullptr);

// The first section named section, and the first entry named key in it; null when missing.
const IniSection* findIniSection(const wchar_t* text, const std::vector<IniSection>& sections,
                                 const wchar_t* section, const wchar_t* suffix = nullptr);
const IniEntry* findIniEntry(const wchar_t* text, const IniSection& section, const wchar_t* key);

// text with "key=value" in the first section named section: in place of the key's first line, else
// after the section's last line, else in a new section at the end. New lines take the file's own
// line break (CR LF when it has none); the rest of the text stays as it was.
std::vector<wchar_t> setIniValue(const wchar_t* text, size_t length, const wchar_t* section, const wchar_t* key,
                                 const wchar_t* value);
