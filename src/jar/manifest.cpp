#include "jar/manifest.h"

#include "app/util/text.h"

namespace {

const size_t kMaxNameLength = 70;

// The line that begins at `at`: its length without the line break and where the next one begins;
// false when no line break ends it.
bool nextLine(const std::string& text, size_t at, size_t& length, size_t& next) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) return false;
    length = end - at;
    next = end + 1;
    if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    return true;
}

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

bool isNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// "Name: value" into header; false when the line is none.
bool readHeader(const char* line, size_t length, ManifestHeader& header) {
    size_t colon = 0;
    while (colon < length && isNameCharacter(line[colon])) ++colon;
    if (colon == 0 || colon > kMaxNameLength || length - colon < 2 || line[colon] != ':' || line[colon + 1] != ' ')
        return false;
    header.name.assign(line, colon);
    header.value.assign(line + colon + 2, length - colon - 2);
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A "module/package" entry as Add-Exports and Add-Opens hold them: one slash with a name on each
// side, and nothing that would change the meaning of the VM option it becomes.
bool isModulePackage(const std::string& entry) {
    size_t slash = entry.find('/');
    return slash != std::string::npos && slash > 0 && slash + 1 < entry.size() &&
           entry.find('/', slash + 1) == std::string::npos && entry.find_first_of("=,") == std::string::npos;
}

// The entries of a list separated by blanks; entries that are no "module/package" are left out,
// as the JDK leaves them.
std::vector<std::string> modulePackages(const std::string* value) {
    std::vector<std::string> entries;
    if (!value) return entries;
    size_t at = 0;
    while (at < value->size()) {
        while (at < value->size() && isBlank((*value)[at])) ++at;
        size_t end = at;
        while (end < value->size() && !isBlank((*value)[end])) ++end;
        std::string entry = value->substr(at, end - at);
        if (isModulePackage(entry)) entries.push_back(entry);
        at = end;
    }
    return entries;
}

std::string trimmedValue(const std::vector<ManifestHeader>& headers, const char* name) {
    const std::string* value = manifestValue(headers, name);
    // No value holds a line break: blanks are spaces and tabs.
    return value ? trimBlanks(*value) : std::string();
}

}  // namespace

bool parseManifest(const std::string& text, std::vector<ManifestHeader>& headers, size_t& badLine) {
    headers.clear();
    badLine = 0;
    size_t at = 0, length = 0, next = 0;
    for (size_t line = 1; nextLine(text, at, length, next); ++line, at = next) {
        const char* begin = text.data() + at;
        if (length == 0) return true;
        if (*begin == ' ') {
            if (headers.empty()) {
                badLine = line;
                return false;
            }
            headers.back().value.append(begin + 1, length - 1);
            continue;
        }
        ManifestHeader header;
        if (!readHeader(begin, length, header)) {
            badLine = line;
            return false;
        }
        headers.push_back(header);
    }
    return true;
}

bool holdsMainSection(const std::string& text, size_t from) {
    // An empty first line, or two line breaks in a row that are not one CR LF.
    if (!text.empty() && isLineBreak(text[0])) return true;
    for (size_t i = from ? from - 1 : 0; i + 1 < text.size(); ++i)
        if (isLineBreak(text[i]) && isLineBreak(text[i + 1]) && !(text[i] == '\r' && text[i + 1] == '\n')) return true;
    return false;
}

const std::string* manifestValue(const std::vector<ManifestHeader>& headers, const char* name) {
    for (size_t i = headers.size(); i-- > 0;)
        if (equalsAsciiAnyCase(headers[i].name, name)) return &headers[i].value;
    return nullptr;
}

JarLaunchAttributes launchAttributes(const std::vector<ManifestHeader>& headers) {
    JarLaunchAttributes attributes;
    attributes.mainClass = trimmedValue(headers, "Main-Class");
    attributes.addExports = modulePackages(manifestValue(headers, "Add-Exports"));
    attributes.addOpens = modulePackages(manifestValue(headers, "Add-Opens"));
    attributes.enableNativeAccess = trimmedValue(headers, "Enable-Native-Access") == "ALL-UNNAMED";
    attributes.splashImage = trimmedValue(headers, "SplashScreen-Image");
    return attributes;
}
