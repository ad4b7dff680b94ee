#include "config/config_file.h"

#include <windows.h>

#include "app/util/paths.h"
#include "app/util/text.h"
#include "messages/error_reporter.h"

unsigned legacyCodePage() {
    DWORD codePage = 0;
    if (!GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                        reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(WCHAR)))
        return CP_ACP;
    return codePage;
}

namespace {

const char kUtf8Mark[] = "\xEF\xBB\xBF";
const char kUtf16Mark[] = "\xFF\xFE";

// The text in the file's encoding, its byte-order mark first; false when a legacy code page
// cannot hold it.
bool encodeIni(const std::vector<wchar_t>& text, IniEncoding encoding, std::string& bytes) {
    if (encoding == IniEncoding::Utf16) {
        bytes.assign(kUtf16Mark, 2);
        for (wchar_t c : text) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        return true;
    }
    if (encoding == IniEncoding::Legacy) return narrowExactly(text.data(), text.size(), bytes, legacyCodePage());
    bytes = (encoding == IniEncoding::Utf8WithBom ? kUtf8Mark : "") + narrowText(text.data(), text.size(), CP_UTF8);
    return true;
}

}  // namespace

void ConfigFile::load() {
    loaded_ = true;
    encoding_ = IniEncoding::Utf8;
    text_.clear();
    sections_.clear();
    // A missing or unreadable file has no keys.
    std::string bytes;
    if (!readWholeFile(path_, bytes)) return;
    encoding_ = detectIniEncoding(bytes.data(), bytes.size());
    switch (encoding_) {
    case IniEncoding::Utf16: decodeUtf16(bytes.data() + 2, bytes.size() - 2, text_); break;
    case IniEncoding::Utf8WithBom: decodeUtf8(bytes.data() + 3, bytes.size() - 3, &text_); break;
    case IniEncoding::Utf8: decodeUtf8(bytes.data(), bytes.size(), &text_); break;
    case IniEncoding::Legacy: {
        WideText wide = widenText(bytes, legacyCodePage());
        text_.assign(wide.c_str(), wide.c_str() + wide.length);
        break;
    }
    }
    sections_ = parseIniText(text_.data(), text_.size());
}

std::string ConfigFile::readValue(const wchar_t* section, const wchar_t* key, bool keepQuotes, const wchar_t* suffix) {
    if (!loaded_) load();
    const wchar_t* text = text_.data();
    const IniSection* found = findIniSection(text, sections_, section, suffix);
    const IniEntry* entry = found ? findIniEntry(text, *found, key) : nullptr;
    if (!entry) return std::string();
    TextSpan value = entry->value;
    // The profile functions take one pair of either quote off a whole value.
    wchar_t first = value.length >= 2 ? text[value.begin] : L'\0';
    if (!keepQuotes && (first == L'"' || first == L'\'') && text[value.begin + value.length - 1] == first) {
        ++value.begin;
        value.length -= 2;
    }
    std::string narrow;
    if (narrowExactly(text + value.begin, value.length, narrow)) return narrow;
    showCodePageError(IDS_VALUE_OUTSIDE_CODE_PAGE, key, widenText(path_).c_str(), static_cast<int>(GetACP()));
    return std::string();
}

std::vector<std::string> ConfigFile::getSectionNames() {
    if (!loaded_) load();
    std::vector<std::string> names;
    std::string name;
    for (const IniSection& section : sections_)
        if (narrowExactly(text_.data() + section.name.begin, section.name.length, name)) names.push_back(name);
    return names;
}

void ConfigFile::setValue(const wchar_t* section, const wchar_t* key, const std::string& value) {
    // The file as it is now, so that nothing written meanwhile is lost.
    load();
    WideText wideValue = widenText(value);
    std::vector<wchar_t> text = setIniValue(text_.data(), text_.size(), section, key, wideValue.c_str());
    std::string bytes;
    if (!encodeIni(text, encoding_, bytes)) encodeIni(text, IniEncoding::Utf8, bytes);
    writeWholeFile(path_, bytes);
    // The next read sees the file as written.
    loaded_ = false;
}

std::string LayeredConfigFile::layeredValue(const wchar_t* section, const wchar_t* key, bool keepQuotes, bool list) {
    std::string value = readValue(section, key, keepQuotes);
    if (!value.empty()) return value;
    value = readValue(section, key, keepQuotes, L"+");
    if (!list || value.empty() || value[0] == ' ') return value;
    return " " + value;
}

bool configPathFor(const std::string& programPath, std::string& path) {
    const char* lastDot = nullptr;
    for (const char* p = programPath.c_str(); *p; p = nextCharacter(p))
        if (*p == '.') lastDot = p;
    if (!lastDot) return false;
    path.assign(programPath.c_str(), lastDot + 1);
    path += "ini";
    return true;
}
