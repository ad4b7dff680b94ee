#include "config/ini_text.h"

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

void append(std::vector<wchar_t>& out, const wchar_t* text, size_t length) {
    out.insert(out.end(), text, text + length);
}

void append(std::vector<wchar_t>& out, const wchar_t* text) { append(out, text, lengthOf(text)); }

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

// A byte that starts no sequence becomes U+FFFD, as Windows decodes it.
bool decodeUtf8(const char* bytes, size_t size, std::vector<wchar_t>* text) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes);
    bool valid = true;
    for (size_t i = 0; i < size;) {
        unsigned long value = 0;
        size_t count = 0;
        if (!readUtf8(b, size, i, value, count)) {
            if (!text) return false;
            valid = false;
            text->push_back(static_cast<wchar_t>(0xFFFD));
            ++i;
            continue;
        }
        if (text) {
            if (value >= 0x10000) {
                text->push_back(static_cast<wchar_t>(0xD800 + ((value - 0x10000) >> 10)));
                text->push_back(static_cast<wchar_t>(0xDC00 + ((value - 0x10000) & 0x3FF)));
            } else {
                text->push_back(static_cast<wchar_t>(value));
            }
        }
        i += count + 1;
    }
    return valid;
}

void decodeUtf16(const char* bytes, size_t size, std::vector<wchar_t>& text) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes);
    text.assign(size / 2, L'\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<wchar_t>(b[2 * i] | b[2 * i + 1] << 8);
}

std::vector<IniSection> parseIniText(const wchar_t* text, size_t length) {
    std::vector<IniSection> sections;
    for (size_t start = 0; start < length;) {
        size_t end = start;
        while (end < length && text[end] != L'\n') ++end;
        TextSpan line = trimmed(text, start, end);
        start = end + 1;
        if (line.length == 0) continue;
        const wchar_t* first = text + line.begin;
        size_t close = line.length;
        if (*first == L'[')
            while (close > 1 && first[close - 1] != L']') --close;
        if (*first == L'[' && close > 1) {
            sections.push_back(IniSection{TextSpan{line.begin + 1, close - 2}, line.begin + line.length, {}});
            continue;
        }
        // Before the first section, and comments, nothing is read; a comment still belongs to its section.
        if (sections.empty()) continue;
        sections.back().contentEnd = line.begin + line.length;
        if (*first == L';') continue;
        size_t equals = line.begin;
        while (equals < line.begin + line.length && text[equals] != L'=') ++equals;
        IniEntry entry;
        entry.line = line;
        entry.key = trimmed(text, line.begin, equals);
        entry.value = equals < line.begin + line.length ? trimmed(text, equals + 1, line.begin + line.length)
                                                        : TextSpan{line.begin + line.length, 0};
        sections.back().entries.push_back(entry);
    }
    return sections;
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

const IniSection* findIniSection(const wchar_t* text, const std::vector<IniSection>& sections,
                                 const wchar_t* section, const wchar_t* suffix) {
    for (const IniSection& candidate : sections)
        if (namesMatch(text, candidate.name, section, suffix)) return &candidate;
    return nullptr;
}

const IniEntry* findIniEntry(const wchar_t* text, const IniSection& section, const wchar_t* key) {
    for (const IniEntry& entry : section.entries)
        if (namesMatch(text, entry.key, key)) return &entry;
    return nullptr;
}

std::vector<wchar_t> setIniValue(const wchar_t* text, size_t length, const wchar_t* section, const wchar_t* key,
                                 const wchar_t* value) {
    // The file's own line break: that of its first line.
    const wchar_t* lineBreak = L"\r\n";
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != L'\n') continue;
        if (i == 0 || text[i - 1] != L'\r') lineBreak = L"\n";
        break;
    }
    std::vector<IniSection> sections = parseIniText(text, length);
    const IniSection* found = findIniSection(text, sections, section);
    const IniEntry* entry = found ? findIniEntry(text, *found, key) : nullptr;
    // The line goes in place of the text from position `from` up to position `to`.
    size_t from = entry ? entry->line.begin : found ? found->contentEnd : length;
    size_t to = entry ? entry->line.begin + entry->line.length : from;
    std::vector<wchar_t> result;
    append(result, text, from);
    if (found && !entry) append(result, lineBreak);
    if (!found) {
        if (length > 0 && text[length - 1] != L'\n') append(result, lineBreak);
        append(result, L"[");
        append(result, section);
        append(result, L"]");
        append(result, lineBreak);
    }
    append(result, key);
    append(result, L"=");
    append(result, value);
    if (!found) append(result, lineBreak);
    append(result, text + to, length - to);
    return result;
}
