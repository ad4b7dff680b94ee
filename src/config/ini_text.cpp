#include "config/ini_text.h"

#include <cstring>

namespace {

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; }

wchar_t foldedAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

size_t lengthOf(const wchar_t* text) {
    size_t length = 0;
    while (text[length]) ++length;
    return length;
}

// span without the blanks at its ends.
TextSpan trimmed(const wchar_t* text, size_t begin, size_t end) {
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return TextSpan{begin, end - begin};
}

WideText allocated(size_t capacity) {
    WideText text;
    text.chars.reset(new wchar_t[capacity + 1]);
    text.chars[0] = L'\0';
    return text;
}

// Appends to text, which has room for it.
void append(WideText& text, const wchar_t* more, size_t length) {
    if (length) std::memcpy(text.chars.get() + text.length, more, length * sizeof(wchar_t));
    text.length += length;
}

// The character of the UTF-8 sequence at i, its length in count; false for a byte that starts none.
bool readUtf8(const unsigned char* b, size_t size, size_t i, unsigned long& value, size_t& count) {
    unsigned lead = b[i];
    count = lead < 0x80 ? 0 : lead >= 0xC2 && lead <= 0xDF ? 1 : (lead & 0xF0) == 0xE0 ? 2
            : lead >= 0xF0 && lead <= 0xF4 ? 3 : 4;
    if (count == 4 || size - i <= count) return false;
    value = count == 0 ? lead : lead & (0x3F >> count);
    for (size_t k = 1; k <= count; ++k) {
        if ((b[i + k] & 0xC0) != 0x80) return false;
        value = value << 6 | (b[i + k] & 0x3F);
    }
    // The shortest form only, no surrogate, nothing beyond U+10FFFF.
    static const unsigned long kSmallest[] = {0, 0x80, 0x800, 0x10000};
    return value >= kSmallest[count] && (value < 0xD800 || value > 0xDFFF) && value <= 0x10FFFF;
}

}  // namespace

IniEncoding detectIniEncoding(const char* bytes, size_t size) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes);
    if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE) return IniEncoding::Utf16;
    if (size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return IniEncoding::Utf8WithBom;
    return decodeUtf8(bytes, size, nullptr) ? IniEncoding::Utf8 : IniEncoding::Legacy;
}

// A byte that starts no sequence becomes U+FFFD, as Windows decodes it. No sequence gives more
// UTF-16 units than it has bytes.
bool decodeUtf8(const char* bytes, size_t size, WideText* text) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes);
    if (text) *text = allocated(size);
    size_t length = 0;
    bool valid = true;
    for (size_t i = 0; i < size;) {
        unsigned long value = 0xFFFD;
        size_t count = 0;
        if (!readUtf8(b, size, i, value, count)) {
            if (!text) return false;
            valid = false;
            value = 0xFFFD;
            count = 0;
        }
        i += count + 1;
        if (!text) continue;
        if (value >= 0x10000) {
            text->chars[length++] = static_cast<wchar_t>(0xD800 + ((value - 0x10000) >> 10));
            value = 0xDC00 + ((value - 0x10000) & 0x3FF);
        }
        text->chars[length++] = static_cast<wchar_t>(value);
    }
    if (text) {
        text->chars[length] = L'\0';
        text->length = length;
    }
    return valid;
}

WideText decodeUtf16(const char* bytes, size_t size) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes);
    WideText text = allocated(size / 2);
    text.length = size / 2;
    for (size_t i = 0; i < text.length; ++i) text.chars[i] = static_cast<wchar_t>(b[2 * i] | b[2 * i + 1] << 8);
    text.chars[text.length] = L'\0';
    return text;
}

std::vector<IniLine> parseIniText(const wchar_t* text, size_t length) {
    std::vector<IniLine> lines;
    for (size_t start = 0; start < length;) {
        size_t end = start;
        while (end < length && text[end] != L'\n') ++end;
        IniLine line{IniLineKind::Entry, trimmed(text, start, end), {}, {}};
        start = end + 1;
        if (line.line.length == 0) continue;
        const wchar_t* first = text + line.line.begin;
        size_t lineEnd = line.line.begin + line.line.length;
        size_t close = line.line.length;
        if (*first == L'[')
            while (close > 1 && first[close - 1] != L']') --close;
        if (*first == L'[' && close > 1) {
            line.kind = IniLineKind::Section;
            line.key = TextSpan{line.line.begin + 1, close - 2};
        } else if (lines.empty()) {
            continue;  // before the first section nothing is read
        } else if (*first == L';') {
            line.kind = IniLineKind::Comment;
        } else {
            size_t equals = line.line.begin;
            while (equals < lineEnd && text[equals] != L'=') ++equals;
            line.key = trimmed(text, line.line.begin, equals);
            line.value = equals < lineEnd ? trimmed(text, equals + 1, lineEnd) : TextSpan{lineEnd, 0};
        }
        lines.push_back(line);
    }
    return lines;
}

bool namesMatch(const wchar_t* text, const TextSpan& span, const wchar_t* name, const wchar_t* suffix) {
    size_t nameLength = lengthOf(name);
    size_t suffixLength = suffix ? lengthOf(suffix) : 0;
    if (span.length != nameLength + suffixLength) return false;
    for (size_t i = 0; i < span.length; ++i) {
        wchar_t expected = i < nameLength ? name[i] : suffix[i - nameLength];
        if (foldedAscii(text[span.begin + i]) != foldedAscii(expected)) return false;
    }
    return true;
}

size_t findIniSection(const wchar_t* text, const std::vector<IniLine>& lines, const wchar_t* section,
                      const wchar_t* suffix) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == IniLineKind::Section && namesMatch(text, lines[i].key, section, suffix)) return i;
    return kNoLine;
}

size_t findIniEntry(const wchar_t* text, const std::vector<IniLine>& lines, size_t section, const wchar_t* key) {
    for (size_t i = section + 1; i < lines.size() && lines[i].kind != IniLineKind::Section; ++i)
        if (lines[i].kind == IniLineKind::Entry && namesMatch(text, lines[i].key, key)) return i;
    return kNoLine;
}

WideText setIniValue(const wchar_t* text, size_t length, const wchar_t* section, const wchar_t* key,
                     const wchar_t* value) {
    // The file's own line break: that of its first line.
    const wchar_t* lineBreak = L"\r\n";
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != L'\n') continue;
        if (i == 0 || text[i - 1] != L'\r') lineBreak = L"\n";
        break;
    }
    std::vector<IniLine> lines = parseIniText(text, length);
    size_t found = findIniSection(text, lines, section);
    size_t entry = found == kNoLine ? kNoLine : findIniEntry(text, lines, found, key);
    // The new line goes in place of the text from `from` up to `to`: the key's line, or the end of
    // the section's last line, or the end of the text.
    size_t from = length;
    if (entry != kNoLine) {
        from = lines[entry].line.begin;
    } else if (found != kNoLine) {
        size_t last = found;
        while (last + 1 < lines.size() && lines[last + 1].kind != IniLineKind::Section) ++last;
        from = lines[last].line.begin + lines[last].line.length;
    }
    size_t to = entry == kNoLine ? from : from + lines[entry].line.length;
    bool newSection = found == kNoLine;
    const wchar_t* separator = newSection && length > 0 && text[length - 1] != L'\n' ? lineBreak : L"";
    const wchar_t* pieces[] = {separator, entry == kNoLine && !newSection ? lineBreak : L"",
                               newSection ? L"[" : L"", newSection ? section : L"", newSection ? L"]" : L"",
                               newSection ? lineBreak : L"", key, L"=", value, newSection ? lineBreak : L""};
    size_t total = from + (length - to);
    for (const wchar_t* piece : pieces) total += lengthOf(piece);
    WideText result = allocated(total);
    append(result, text, from);
    for (const wchar_t* piece : pieces) append(result, piece, lengthOf(piece));
    append(result, text + to, length - to);
    result.chars[total] = L'\0';
    return result;
}
