#include "jvm/class_path.h"

#include <windows.h>

#include "app/util/environment.h"
#include "app/util/owned_resource.h"
#include "app/util/paths.h"
#include "app/util/text.h"
#include "messages/error_reporter.h"

namespace {

// Appends the matches of a relative or wildcard entry, each followed by ';'; false when none, or
// (unnamed set, message 240 shown) when a match has a name outside the process's code page.
bool expandClassPathEntry(const std::string& launcherFolder, const std::string& entry, std::string& result,
                          bool& unnamed) {
    // "lib/*.jar" names its folder as "lib\*.jar" does.
    size_t slash = lastPathSeparator(entry);
    std::string directory = slash == std::string::npos ? std::string() : entry.substr(0, slash + 1);
    std::string pattern;
    std::string prefix;
    if (isAbsolutePath(entry)) {
        pattern = entry;
        prefix = directory;
    } else {
        // "\app.jar" is searched as folder + "\app.jar" but named with the folder alone.
        pattern = launcherFolder + entry;
        prefix = slash != std::string::npos && slash != 0 ? launcherFolder + directory : launcherFolder;
    }
    WIN32_FIND_DATAW match;
    UniqueFind search(FindFirstFileW(filePath(pattern).c_str(), &match));
    if (!search) return false;
    std::string name;
    do {
        // The VM would be handed a look-alike name: another file, or none.
        if (!narrowExactly(match.cFileName, lstrlenW(match.cFileName), name)) {
            WideText folder = widenText(prefix);
            WideText file = wideJoin(folder.c_str(), folder.length, match.cFileName, lstrlenW(match.cFileName));
            showCodePageError(IDS_NAME_OUTSIDE_CODE_PAGE, file.c_str(), static_cast<int>(GetACP()));
            unnamed = true;
            return false;
        }
        result += prefix;
        result += name;
        result += ';';
    } while (FindNextFileW(search.get(), &match));
    return true;
}

}  // namespace

std::string assembleClassPath(const std::string& classPathText, bool embeddedJar, const std::string& modulePath,
                              std::vector<std::string>* unmatched, bool checkAbsolute, bool* unnamed) {
    std::string launcherFolder = folderOf(modulePath);
    std::string result;
    bool outside = false;
    for (const std::string& item : splitList(classPathText, ";")) {
        if (item.empty()) continue;
        std::string entry = expandEnvironment(item);
        bool found = true;
        if (isAbsolutePath(entry) && entry.find('*') == std::string::npos) {
            result += entry + ";";
            found = !checkAbsolute || entryExists(entry);
        } else {
            found = expandClassPathEntry(launcherFolder, entry, result, outside);
        }
        if (outside) {
            if (unnamed) *unnamed = true;
            return std::string();
        }
        if (!found && unmatched) unmatched->push_back(item);
    }
    if (embeddedJar) {
        if (!result.empty() && result.back() != ';') result += ';';
        result += modulePath;
    }
    return result;
}
