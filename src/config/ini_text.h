// The text of an INI file: its encoding told by its bytes, its sections and keys as the profile
// functions of Windows read them, and the text with one value set. Pure: no file, no system call.
#pragma once
#include <cstddef>
#include <vector>

#include "app/util/text.h"

// UTF-16 LE and UTF-8 with their byte-order marks, UTF-8 without one when the bytes are valid UTF-8
// (plain ASCII is), else the system's legacy ANSI code page (a file written years ago).
enum class IniEncoding { Legacy, Utf8, Utf8WithBom, Utf16 };

IniEncoding detectIniEncoding(const char* bytes, size_t size);

// The characters of bytes; the byte-order mark is not part of them. decodeUtf8 is false when the
// bytes are not UTF-8 (overlong forms, surrogates and values beyond U+10FFFF are not); with a text
// to fill it goes on, each byte that starts no sequence read as U+FFFD.
bool decodeUtf8(const char* bytes, size_t size, WideText* text);
WideText decodeUtf16(const char* bytes, size_t size);

// A stretch of the text.
struct TextSpan {
    size_t begin = 0;
    size_t length = 0;
};

// A line that is not blank, in a section: "[name]" (key: the name between '[' and the line's last
// ']', as written), a comment (';' first), or an entry "key=value" or a key alone.
enum class IniLineKind { Section, Comment, Entry };
struct IniLine {
    IniLineKind kind;
    TextSpan line;   // the line without its line break and the blanks around it
    TextSpan key;    // without the blanks around it
    TextSpan value;  // without the blanks around it, quotes kept
};

// The lines in file order, from the first section on. Blanks are spaces, tabs and carriage
// returns; lines end at each line feed.
std::vector<IniLine> parseIniText(const wchar_t* text, size_t length);

// The span of text holds name (letters of ASCII compared without regard to case), followed by
// suffix when it is not null.
bool namesMatch(const wchar_t* text, const TextSpan& span, const wchar_t* name, const wchar_t* suffix = nullptr);

// The first section named section (a name may come twice: the first counts), and the first entry
// named key in the section that starts at line index section; the line's index, or kNoLine.
constexpr size_t kNoLine = static_cast<size_t>(-1);
size_t findIniSection(const wchar_t* text, const std::vector<IniLine>& lines, const wchar_t* section,
                      const wchar_t* suffix = nullptr);
size_t findIniEntry(const wchar_t* text, const std::vector<IniLine>& lines, size_t section, const wchar_t* key);

// text with "key=value" in the first section named section: in place of the key's first line, else
// after the section's last line, else in a new section at the end. New lines take the file's own
// line break (CR LF when it has none); the rest of the text stays as it was.
WideText setIniValue(const wchar_t* text, size_t length, const wchar_t* section, const wchar_t* key,
                     const wchar_t* value);
