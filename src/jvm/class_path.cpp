#include "jvm/class_path.h"

#include <windows.h>

#include "app/util/environment.h"
#include "app/util/owned_resource.h"
#include "app/util/paths.h"
#include "app/util/text.h"

bool expandClassPathEntry(const std::string& launcherFolder, const std::string& entry, std::string& result) {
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
    WIN32_FIND_DATAA match;
    UniqueFind search(FindFirstFileA(pattern.c_str(), &match));
    if (!search) return false;
    do {
        result += prefix + match.cFileName + ";";
    } while (FindNextFileA(search.get(), &match));
    return true;
}

std::string assembleClassPath(const std::string& classPathText, bool embeddedJar, const std::string& modulePath,
                              std::vector<std::string>* unmatched, bool checkAbsolute) {
    std::string launcherFolder = folderOf(modulePath);
    std::string result;
    for (const std::string& item : splitList(classPathText, ";")) {
        if (item.empty()) continue;
        std::string entry = expandEnvironment(item);
        bool found = true;
        if (isAbsolutePath(entry) && entry.find('*') == std::string::npos) {
            result += entry + ";";
            found = !checkAbsolute || entryExists(entry);
        } else {
            found = expandClassPathEntry(launcherFolder, entry, result);
        }
        if (!found && unmatched) unmatched->push_back(item);
    }
    if (embeddedJar) {
        if (!result.empty() && result.back() != ';') result += ';';
        result += modulePath;
    }
    return result;
}
