#include "config/user_config.h"

#include <windows.h>

#include "app/util/environment.h"
#include "app/util/paths.h"
#include "app/util/text.h"
#include "config/config_file.h"
#include "config/settings.h"
#include "messages/diagnostic_report.h"

namespace {

bool isReservedNameCharacter(char c) {
    switch (c) {
    case '\\': case '?': case '"': case '|': case '>': case '<': case ':': case '/': case '*':
        return true;
    default:
        return false;
    }
}

// Appends the text after the last backslash, cut before its last '.', plus ".ini".
void appendUserConfigFileName(std::string& path, const std::string& programPath) {
    const char* name = programPath.c_str();
    const char* dot = nullptr;
    const char* p = name;
    for (; *p; p = nextCharacter(p)) {
        if (*p == '\\') {
            name = p + 1;
            dot = nullptr;
        } else if (*p == '.') {
            dot = p;
        }
    }
    path.append(name, dot ? dot : p);
    path += ".ini";
}

bool fileExists(const std::string& path) { return !path.empty() && entryExists(path); }

void createFolder(const std::string& path) { CreateDirectoryW(filePath(path).c_str(), nullptr); }

void writeJrePath(const std::string& path, const std::string& folder) {
    if (!path.empty()) ConfigFile(path).setValue(kJreSection, kJrePathKey, folder);
}

bool perUserCopyInForce(const Settings& settings) { return usesPerUserCopy() && !settings.isService; }

}  // namespace

bool usesPerUserCopy() {
    OSVERSIONINFOEXA info = {};
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) {
        info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) return false;
    }
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

std::string perUserConfigPath(const std::string& programPath, const std::string& productName,
                              const std::string& productCode, bool createFolders) {
    // Without a per-user folder there is no per-user copy: an empty or relative APPDATA would name a
    // folder at the root of the current drive, or under the current folder, which others can make.
    std::string path;
    if (!readEnvironmentVariable("APPDATA", path) || !isFullPath(path)) return std::string();
    path = withTrailingBackslash(path);
    // Stepped by character: the trail byte of a double-byte character may look like a backslash.
    for (const char* p = productName.c_str(); *p;) {
        const char* next = nextCharacter(p);
        if (next != p + 1 || !isReservedNameCharacter(*p)) path.append(p, next);
        p = next;
    }
    if (createFolders) createFolder(path);
    path += '\\';
    path += productCode;
    if (createFolders) createFolder(path);
    path += '\\';
    appendUserConfigFileName(path, programPath);
    return path;
}

std::string readJrePath(SettingsSource& config, const std::string& modulePath, const Settings& settings,
                        ValueOrigin* origin) {
    if (perUserCopyInForce(settings)) {
        std::string own = perUserConfigPath(modulePath, settings.productName, settings.productCode, false);
        bool exists = fileExists(own);
        reportLine("per-user copy: %s%s", own.c_str(), exists ? " (read: its JRE Path counts)" : " (none yet)");
        if (exists) {
            if (origin) *origin = ValueOrigin::PerUserCopy;
            return ConfigFile(own).getValue(kJreSection, kJrePathKey);
        }
    } else {
        reportLine(settings.isService ? "per-user copy: none for a service" : "per-user copy: not used on this system");
    }
    if (origin && reportEnabled()) *origin = config.getOrigin(kJreSection, kJrePathKey);
    return config.getScalar(kJreSection, kJrePathKey);
}

void saveJrePath(const Settings& settings, const std::string& modulePath, const std::string& folder) {
    bool perUser = perUserCopyInForce(settings);
    // The launcher's own copy keeps the choice even without a pair product.
    if (perUser) writeJrePath(perUserConfigPath(modulePath, settings.productName, settings.productCode, true), folder);
    std::string pairConfig;
    if (settings.pairProduct.empty() || !configPathFor(settings.pairProduct, pairConfig)) return;
    writeJrePath(perUser ? perUserConfigPath(settings.pairProduct, settings.productName, settings.productCode, true)
                         : pairConfig,
                 folder);
}
