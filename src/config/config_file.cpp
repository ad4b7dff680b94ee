#include "config/config_file.h"

#include <windows.h>

#include "app/util/paths.h"
#include "app/util/text.h"
#include "messages/error_reporter.h"

std::string narrowName(const wchar_t* name) { return narrowText(name, lstrlenW(name)); }

namespace {

// The system's legacy ANSI code page (1252, 932, ...), in UTF-8 mode too: what a text file without a
// sign of another encoding was written in.
unsigned legacyCodePage() {
    DWORD codePage = 0;
    if (!GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                        reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(WCHAR)))
        return CP_ACP;
    return codePage;
}

const char kUtf8Mark[] = "\xEF\xBB\xBF";
const char kUtf16Mark[] = "\xFF\xFE";

// The text in the file's encoding, its byte-order mark first; false when a legacy code page
// cannot hold it.
bool encodeIni(const WideText& text, IniEncoding encoding, std::string& bytes) {
    if (encoding == IniEncoding::Utf16) {
        // Windows holds UTF-16 little-endian in memory, as the file does.
        bytes.assign(kUtf16Mark, 2);
        bytes.append(reinterpret_cast<const char*>(text.c_str()), text.length * sizeof(wchar_t));
        return true;
    }
    if (encoding == IniEncoding::Legacy) return narrowExactly(text, bytes, legacyCodePage());
    bytes.assign(kUtf8Mark, encoding == IniEncoding::Utf8WithBom ? 3 : 0);
    bytes += narrowText(text.c_str(), text.length, CP_UTF8);
    return true;
}

}  // namespace

void ConfigFile::load() {
    loaded_ = true;
    // A missing or unreadable file has no keys.
    std::string bytes;
    if (!readWholeFile(path_, bytes)) bytes.clear();
    encoding_ = detectIniEncoding(bytes.data(), bytes.size());
    switch (encoding_) {
    case IniEncoding::Utf16: text_ = decodeUtf16(bytes.data() + 2, bytes.size() - 2); break;
    case IniEncoding::Utf8WithBom: decodeUtf8(bytes.data() + 3, bytes.size() - 3, &text_); break;
    case IniEncoding::Utf8: decodeUtf8(bytes.data(), bytes.size(), &text_); break;
    case IniEncoding::Legacy: text_ = widenText(bytes, legacyCodePage()); break;
    }
    lines_ = parseIniText(text_.c_str(), text_.length);
}

bool ConfigFile::findValue(const wchar_t* section, const wchar_t* key, bool keepQuotes, const wchar_t* suffix,
                           TextSpan& value) {
    if (!loaded_) load();
    const wchar_t* text = text_.c_str();
    size_t found = findIniSection(text, lines_, section, suffix);
    size_t entry = found == kNoLine ? kNoLine : findIniEntry(text, lines_, found, key);
    if (entry == kNoLine) return false;
    value = lines_[entry].value;
    // The profile functions take one pair of either quote off a whole value.
    wchar_t first = value.length >= 2 ? text[value.begin] : L'\0';
    if (!keepQuotes && (first == L'"' || first == L'\'') && text[value.begin + value.length - 1] == first) {
        ++value.begin;
        value.length -= 2;
    }
    return true;
}

std::string ConfigFile::readValue(const wchar_t* section, const wchar_t* key, bool keepQuotes, const wchar_t* suffix) {
    TextSpan value;
    if (!findValue(section, key, keepQuotes, suffix, value)) return std::string();
    std::string narrow;
    if (narrowExactly(text_.c_str() + value.begin, value.length, narrow)) return narrow;
    showCodePageError(IDS_VALUE_OUTSIDE_CODE_PAGE, key, widenText(path_).c_str(), static_cast<int>(GetACP()));
    return std::string();
}

std::vector<std::string> ConfigFile::getSectionNames() {
    if (!loaded_) load();
    std::vector<std::string> names;
    std::string name;
    for (const IniLine& line : lines_)
        if (line.kind == IniLineKind::Section && narrowExactly(text_.c_str() + line.key.begin, line.key.length, name))
            names.push_back(name);
    return names;
}

std::vector<std::string> ConfigFile::getKeyNames(const std::string& sectionName) {
    if (!loaded_) load();
    std::vector<std::string> names;
    std::string name;
    size_t section = findIniSection(text_.c_str(), lines_, widenText(sectionName).c_str());
    for (size_t i = section + 1; section != kNoLine && i < lines_.size() && lines_[i].kind != IniLineKind::Section; ++i)
        if (lines_[i].kind == IniLineKind::Entry &&
            narrowExactly(text_.c_str() + lines_[i].key.begin, lines_[i].key.length, name))
            names.push_back(name);
    return names;
}

void ConfigFile::setValue(const wchar_t* section, const wchar_t* key, const std::string& value) {
    // The file as it is now, so that nothing written meanwhile is lost.
    load();
    WideText wideValue = widenText(value);
    WideText text = setIniValue(text_.c_str(), text_.length, section, key, wideValue.c_str());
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

ValueOrigin LayeredConfigFile::getOrigin(const wchar_t* section, const wchar_t* key) {
    TextSpan value;
    if (findValue(section, key, false, nullptr, value) && value.length) return ValueOrigin::Section;
    if (findValue(section, key, false, L"+", value) && value.length) return ValueOrigin::PlusSection;
    return ValueOrigin::Missing;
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
