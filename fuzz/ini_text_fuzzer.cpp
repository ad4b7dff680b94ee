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
    WideText text;
    switch (detectIniEncoding(bytes, size)) {
    case IniEncoding::Utf16: text = decodeUtf16(bytes + 2, size - 2); break;
    case IniEncoding::Utf8WithBom: decodeUtf8(bytes + 3, size - 3, &text); break;
    case IniEncoding::Utf8:
        if (!decodeUtf8(bytes, size, &text)) __builtin_trap();
        break;
    case IniEncoding::Legacy:
        // A single-byte code page stands in: each byte one character.
        text.chars.reset(new wchar_t[size + 1]);
        for (size_t i = 0; i < size; ++i) text.chars[i] = static_cast<unsigned char>(bytes[i]);
        text.chars[size] = 0;
        text.length = size;
        break;
    }
    std::vector<IniLine> lines = parseIniText(text.c_str(), text.length);
    size_t sections = 0;
    for (const IniLine& line : lines) {
        sections += line.kind == IniLineKind::Section;
        if (!within(line.line, text.length) || !within(line.key, text.length) || !within(line.value, text.length))
            __builtin_trap();
    }
    const wchar_t kSection[] = L"Java Runtime Environment", kKey[] = L"JRE Path", kValue[] = L"C:\\jre\\";
    WideText changed = setIniValue(text.c_str(), text.length, kSection, kKey, kValue);
    std::vector<IniLine> after = parseIniText(changed.c_str(), changed.length);
    size_t section = findIniSection(changed.c_str(), after, kSection);
    size_t entry = section == kNoLine ? kNoLine : findIniEntry(changed.c_str(), after, section, kKey);
    if (entry == kNoLine || !namesMatch(changed.c_str(), after[entry].value, kValue)) __builtin_trap();
    // Sections are only ever added, never lost.
    size_t sectionsAfter = 0;
    for (const IniLine& line : after) sectionsAfter += line.kind == IniLineKind::Section;
    if (sectionsAfter != sections && sectionsAfter != sections + 1) __builtin_trap();
    return 0;
}
