// An INI file's bytes: the encoding they tell, the text, its sections and keys, and the text with
// "JRE Path" set, which must read back as set.
#include <cstdint>
#include <vector>

#include "config/ini_text.h"

namespace {

bool within(const TextSpan& span, size_t length) { return span.begin <= length && span.length <= length - span.begin; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    std::vector<wchar_t> text;
    switch (detectIniEncoding(bytes, size)) {
    case IniEncoding::Utf16: decodeUtf16(bytes + 2, size - 2, text); break;
    case IniEncoding::Utf8WithBom: decodeUtf8(bytes + 3, size - 3, &text); break;
    case IniEncoding::Utf8:
        if (!decodeUtf8(bytes, size, &text)) __builtin_trap();
        break;
    case IniEncoding::Legacy:
        // A single-byte code page stands in: each byte one character.
        for (size_t i = 0; i < size; ++i) text.push_back(static_cast<unsigned char>(bytes[i]));
        break;
    }
    std::vector<IniSection> sections = parseIniText(text.data(), text.size());
    for (const IniSection& section : sections) {
        if (!within(section.name, text.size()) || section.contentEnd > text.size()) __builtin_trap();
        for (const IniEntry& entry : section.entries)
            if (!within(entry.line, text.size()) || !within(entry.key, text.size()) ||
                !within(entry.value, text.size()))
                __builtin_trap();
    }
    const wchar_t kSection[] = L"Java Runtime Environment", kKey[] = L"JRE Path", kValue[] = L"C:\\jre\\";
    std::vector<wchar_t> changed = setIniValue(text.data(), text.size(), kSection, kKey, kValue);
    std::vector<IniSection> after = parseIniText(changed.data(), changed.size());
    const IniSection* section = findIniSection(changed.data(), after, kSection);
    const IniEntry* entry = section ? findIniEntry(changed.data(), *section, kKey) : nullptr;
    if (!entry || !namesMatch(changed.data(), entry->value, kValue)) __builtin_trap();
    // Sections are only ever added, never lost.
    if (after.size() != sections.size() && after.size() != sections.size() + 1) __builtin_trap();
    return 0;
}
