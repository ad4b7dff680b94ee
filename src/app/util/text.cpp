#include "app/util/text.h"

#include <cstring>

namespace {

// A byte that starts a character of several bytes; in UTF-8 no byte is a double-byte lead byte.
bool startsMultiByteCharacter(BYTE c) { return c >= 0x80 && (GetACP() == CP_UTF8 || IsDBCSLeadByte(c)); }

}  // namespace

const char* nextCharacter(const char* p) {
    BYTE lead = static_cast<BYTE>(*p);
    if (lead < 0x80) return lead ? p + 1 : p;
    if (GetACP() != CP_UTF8) return p + (IsDBCSLeadByte(lead) && p[1] ? 2 : 1);
    // The lead byte and up to three continuation bytes; a stray byte is a character of its own.
    const char* next = p + 1;
    while (next - p < 4 && (static_cast<BYTE>(*next) & 0xC0) == 0x80) ++next;
    return next;
}

std::string joinText(std::initializer_list<std::string_view> pieces) {
    size_t length = 0;
    for (std::string_view piece : pieces) length += piece.size();
    std::string text;
    text.reserve(length);
    for (std::string_view piece : pieces) text.append(piece.data(), piece.size());
    return text;
}

std::string decimalText(unsigned long value) {
    char digits[12];
    char* first = digits + sizeof digits;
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
    if (startsMultiByteCharacter(static_cast<BYTE>(*p))) return false;
    WORD type = 0;
    return GetStringTypeExA(GetThreadLocale(), CT_CTYPE1, p, 1, &type) && (type & flag);
}

bool containsAnyCase(const char* text, const char* word) {
    // A match starts at a character and cannot run into a double-byte one: no lead byte is ASCII.
    size_t length = std::strlen(word);
    size_t size = std::strlen(text);
    for (const char* p = text; static_cast<size_t>(p - text) + length <= size; p = nextCharacter(p)) {
        if (sameAsciiAnyCase(p, word, length)) return true;
        if (!*p) break;
    }
    return false;
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

std::string trimWhiteSpace(const std::string& text) {
    const char* p = text.c_str();
    while (*p && hasCharacterType(p, C1_SPACE)) p = nextCharacter(p);
    const char* end = p;
    for (const char* q = p; *q; q = nextCharacter(q))
        if (!hasCharacterType(q, C1_SPACE)) end = nextCharacter(q);
    return std::string(p, end);
}

std::string trimBlanks(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

std::string unquoted(const std::string& text, const char* quotes) {
    if (text.size() >= 2 && std::strchr(quotes, text[0]) && text.back() == text[0])
        return text.substr(1, text.size() - 2);
    return text;
}

bool equalsExact(const std::string& value, const char* expected) { return lstrcmpA(value.c_str(), expected) == 0; }

bool equalsAnyCase(const std::string& value, const char* expected) {
    return lstrcmpiA(value.c_str(), expected) == 0;
}

bool sameAsciiAnyCase(const char* a, const char* b, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

std::vector<std::string> splitList(const std::string& text, const std::string& separator) {
    std::vector<std::string> list;
    if (text.empty()) return list;
    if (separator.empty()) {
        list.push_back(std::string(text));
        return list;
    }
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    const char* position = begin;
    while (position < end) {
        const char* found = nullptr;
        for (const char* p = position; p < end;) {
            if (text.compare(p - begin, separator.size(), separator) == 0) {
                found = p;
                break;
            }
            // nextCharacter does not move at a NUL, which the text may hold.
            const char* next = nextCharacter(p);
            p = next > p ? next : p + 1;
        }
        if (!found) {
            list.push_back(std::string(position, end));
            break;
        }
        list.push_back(std::string(position, found));
        position = found + separator.size();
    }
    return list;
}

int findArgument(const std::vector<std::string>& list, const char* text) {
    for (size_t index = 0; index < list.size(); ++index)
        if (lstrcmpA(list[index].c_str(), text) == 0) return static_cast<int>(index);
    return -1;
}

WideText widenText(const std::string& text, UINT codePage) {
    const int size = static_cast<int>(text.size());
    int length = size > 0 ? MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0) : 0;
    if (length < 0) length = 0;
    WideText wide;
    wide.chars.reset(new wchar_t[length + 1]);
    if (length > 0) MultiByteToWideChar(codePage, 0, text.data(), size, wide.chars.get(), length);
    wide.chars[length] = L'\0';
    wide.length = length;
    return wide;
}

std::string narrowText(const wchar_t* text, size_t length, UINT codePage) {
    if (length == 0) return {};
    const int units = static_cast<int>(length);
    int size = WideCharToMultiByte(codePage, 0, text, units, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? size : 0, '\0');
    if (size > 0) WideCharToMultiByte(codePage, 0, text, units, &narrow[0], size, nullptr, nullptr);
    return narrow;
}

// The round trip is the test: a look-alike, the default character or a replaced broken surrogate
// all come back as other characters.
bool narrowExactly(const wchar_t* text, size_t length, std::string& narrow, UINT codePage) {
    // ASCII stands for itself in every ANSI code page and in UTF-8: a name of it (a class path of
    // thousands of jars) needs no conversion there and back.
    size_t ascii = 0;
    while (ascii < length && text[ascii] < 0x80) ++ascii;
    if (ascii == length) {
        narrow.assign(length, '\0');
        for (size_t i = 0; i < length; ++i) narrow[i] = static_cast<char>(text[i]);
        return true;
    }
    narrow = narrowText(text, length, codePage);
    WideText back = widenText(narrow, codePage);
    return back.length == length && (length == 0 || std::memcmp(back.c_str(), text, length * sizeof(wchar_t)) == 0);
}

WideText wideCopy(const wchar_t* text, size_t length) { return wideJoin(text, length, L"", 0); }

WideText wideJoin(const wchar_t* first, size_t firstLength, const wchar_t* second, size_t secondLength) {
    WideText joined;
    joined.length = firstLength + secondLength;
    joined.chars.reset(new wchar_t[joined.length + 1]);
    std::memcpy(joined.chars.get(), first, firstLength * sizeof(wchar_t));
    std::memcpy(joined.chars.get() + firstLength, second, secondLength * sizeof(wchar_t));
    joined.chars[joined.length] = L'\0';
    return joined;
}
