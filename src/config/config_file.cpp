#include "config/config_file.h"

#include <windows.h>

#include "app/util/text.h"

std::string narrowName(const wchar_t* name) { return narrowText(name, lstrlenW(name), CP_THREAD_ACP); }

std::string ConfigFile::getValue(const wchar_t* section, const wchar_t* key) {
    return readValue(narrowName(section), narrowName(key));
}

namespace {

// The profile functions take either quote off a value; both lie below every trail byte of a
// double-byte character, so the ends of a text can be looked at byte by byte.
const char kValueQuotes[] = "\"'";

}  // namespace

std::vector<ConfigEntry> parseSection(const char* lines, size_t length) {
    std::vector<ConfigEntry> entries;
    const char* end = lines + length;
    for (const char* line = lines; line < end;) {
        const char* lineEnd = line;
        while (lineEnd < end && *lineEnd) ++lineEnd;
        std::string text(line, lineEnd);
        line = lineEnd + 1;
        std::string entry = trimBlanks(text);
        if (entry.empty() || entry[0] == ';') continue;
        const char* equals = findCharacter(entry.c_str(), '=');
        if (!equals) {
            entries.push_back({entry, std::string()});
            continue;
        }
        size_t at = static_cast<size_t>(equals - entry.c_str());
        entries.push_back({trimBlanks(entry.substr(0, at)), unquoted(trimBlanks(entry.substr(at + 1)), kValueQuotes)});
    }
    return entries;
}

bool ConfigFile::holds(const ConfigSection& section, const char* name) const {
    return section.file == path_ && lstrcmpiA(section.name.c_str(), name) == 0;
}

namespace {

// The lines of a section, or with no section the names of the file's sections, as the profile
// functions list them; the buffer is doubled while the list may be cut. A name is taken whole, as
// the key of an entry: a section's name may hold '=' or begin with ';'.
std::vector<ConfigEntry> readList(const char* section, const std::string& path) {
    std::string buffer;
    DWORD length = 0;
    for (DWORD size = 4096;; size *= 2) {
        buffer.assign(size, '\0');
        length = section ? GetPrivateProfileSectionA(section, &buffer[0], size, path.c_str())
                         : GetPrivateProfileSectionNamesA(&buffer[0], size, path.c_str());
        if (length != size - 2) break;
    }
    if (section) return parseSection(buffer.c_str(), length);
    std::vector<ConfigEntry> names;
    // The list ends with an empty name.
    for (const char* name = buffer.c_str(); *name; name += lstrlenA(name) + 1) names.push_back({name, std::string()});
    return names;
}

}  // namespace

// The names of the file's sections are read first and kept as a section without a name: a section
// the file does not have is then known to be empty without asking for it.
const ConfigSection& ConfigFile::sectionNames() {
    for (const ConfigSection& known : sections_)
        if (holds(known, "")) return known;
    sections_.push_back({path_, std::string(), readList(nullptr, path_)});
    return sections_.back();
}

const ConfigSection& ConfigFile::section(const std::string& name) {
    for (const ConfigSection& known : sections_)
        if (holds(known, name.c_str())) return known;
    bool listed = false;
    for (const ConfigEntry& entry : sectionNames().entries)
        listed = listed || lstrcmpiA(entry.key.c_str(), name.c_str()) == 0;
    sections_.push_back({path_, name, listed ? readList(name.c_str(), path_) : std::vector<ConfigEntry>()});
    return sections_.back();
}

std::string ConfigFile::readValue(const std::string& sectionName, const std::string& keyName) {
    // The first line of the key counts, as with GetPrivateProfileStringA.
    for (const ConfigEntry& entry : section(sectionName).entries)
        if (lstrcmpiA(entry.key.c_str(), keyName.c_str()) == 0) return entry.value;
    return std::string();
}

std::vector<std::string> ConfigFile::getSectionNames() {
    std::vector<std::string> names;
    for (const ConfigEntry& entry : sectionNames().entries) names.push_back(entry.key);
    return names;
}

std::vector<std::string> ConfigFile::getKeyNames(const std::string& sectionName) {
    std::vector<std::string> names;
    for (const ConfigEntry& entry : section(sectionName).entries) names.push_back(entry.key);
    return names;
}

void ConfigFile::setValue(const wchar_t* section, const wchar_t* key, const std::string& value) {
    std::string sectionName = narrowName(section);
    WritePrivateProfileStringA(sectionName.c_str(), narrowName(key).c_str(), value.c_str(), path_.c_str());
    // The next read of that section, and of the list of sections, sees the new value: the copies
    // read before belong to no file.
    for (ConfigSection& known : sections_)
        if (holds(known, sectionName.c_str()) || holds(known, "")) known.file.clear();
}

std::string LayeredConfigFile::layeredValue(const wchar_t* section, const wchar_t* key, bool& fromPlusSection) {
    std::string sectionName = narrowName(section), keyName = narrowName(key);
    std::string value = readValue(sectionName, keyName);
    fromPlusSection = value.empty();
    if (fromPlusSection) value = readValue(sectionName + "+", keyName);
    return value;
}

std::string LayeredConfigFile::getValue(const wchar_t* section, const wchar_t* key) {
    bool fromPlusSection = false;
    std::string value = layeredValue(section, key, fromPlusSection);
    if (!fromPlusSection || value.empty() || value[0] == ' ') return value;
    return " " + value;
}

std::string LayeredConfigFile::getScalar(const wchar_t* section, const wchar_t* key) {
    bool fromPlusSection = false;
    return layeredValue(section, key, fromPlusSection);
}

ValueOrigin LayeredConfigFile::getOrigin(const wchar_t* section, const wchar_t* key) {
    bool fromPlusSection = false;
    if (layeredValue(section, key, fromPlusSection).empty()) return ValueOrigin::Missing;
    return fromPlusSection ? ValueOrigin::PlusSection : ValueOrigin::Section;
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
