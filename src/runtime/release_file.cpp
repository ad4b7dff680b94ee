#include "runtime/release_file.h"

#include <windows.h>

#include "app/util/owned_resource.h"
#include "app/util/paths.h"
#include "app/util/text.h"

namespace {

// Release files are a few hundred bytes; a larger one is cut here and still read.
const DWORD kMaxReleaseSize = 64 * 1024;

// The value of a NAME=value line without its quotes; false for an unbalanced quote.
bool readValue(const std::string& raw, std::string& value) {
    value = trimBlanks(raw);
    if (value.empty() || value[0] != '"') return true;
    if (value.size() < 2 || value[value.size() - 1] != '"') return false;
    value.pop_back();
    value.erase(0, 1);
    return true;
}

// Only digit groups with '.', '_' or '-' between them: "17.0.14", "1.8.0_412", "21".
bool readVersion(const std::string& value, JavaVersion& version) {
    if (value.empty() || value[0] < '0' || value[0] > '9') return false;
    // "17-ea" is refused here for its letters rather than read as 17.
    for (char c : value)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-')) return false;
    return parseJavaVersion(value, 0, version);
}

}  // namespace

ReleaseInfo parseReleaseFile(const std::string& text) {
    ReleaseInfo info;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t equals = text.find('=', start);
        std::string value;
        if (equals < end && readValue(text.substr(equals + 1, end - equals - 1), value)) {
            std::string name = trimBlanks(text.substr(start, equals - start));
            if (name == "JAVA_VERSION") {
                JavaVersion version;
                info.versioned = readVersion(value, version);
                info.version = version;
            } else if ((name == "IMPLEMENTOR" && equalsAsciiAnyCase(value, "Eclipse OpenJ9")) ||
                       (name == "JVM_VARIANT" && equalsAsciiAnyCase(value, "OpenJ9"))) {
                info.openJ9 = true;
            }
        }
        start = end + 1;
    }
    return info;
}

ReleaseInfo readReleaseFile(const std::string& home) {
    std::string path = home + "release";
    UniqueFile file(CreateFileW(filePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        ReleaseInfo info;
        info.homeMissing = GetLastError() == ERROR_PATH_NOT_FOUND;
        return info;
    }
    // Read in pieces of a size most release files fit in whole; whole pieces end at the cut.
    std::string text;
    char piece[4096];
    static_assert(kMaxReleaseSize % sizeof piece == 0, "the cut falls between pieces");
    DWORD read = 0;
    do {
        if (!ReadFile(file.get(), piece, sizeof piece, &read, nullptr)) return ReleaseInfo();
        text.append(piece, read);
    } while (read == sizeof piece && text.size() < kMaxReleaseSize);
    ReleaseInfo info = parseReleaseFile(text);
    info.present = true;
    return info;
}
