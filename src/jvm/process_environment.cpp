#include "jvm/process_environment.h"

#include <windows.h>

#include <vector>

#include "app/launcher.h"
#include "app/paths.h"

namespace {

std::string withTrailingSemicolon(const std::string& text) {
    return !text.empty() && text.back() == ';' ? text : text + ";";
}

// C:\Java\jre\bin\client\jvm.dll -> C:\Java\jre\ (the home two levels above the library's folder).
std::string runtimeHome(const std::string& jvmLibraryPath) {
    std::string bin = stripPathComponents(jvmLibraryPath, 2);
    size_t slash = bin.find_last_of('\\');
    return slash == std::string::npos ? bin : bin.substr(0, slash + 1);
}

}  // namespace

std::string stripPathComponents(const std::string& path, int n) {
    std::string result = path;
    for (int i = 0; i < n; ++i) {
        size_t slash = result.find_last_of('\\');
        if (slash == std::string::npos) break;
        result.erase(slash);
    }
    return result;
}

std::string expandEnvironment(const std::string& text) {
    DWORD size = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
    if (size == 0) return text;
    std::vector<char> buffer(size + 1);
    DWORD written = ExpandEnvironmentStringsA(text.c_str(), buffer.data(), size + 1);
    if (written == 0 || written > size + 1) return text;
    return std::string(buffer.data());
}

std::string javaLibraryPathText(const std::string& libraryPath, const std::string& launcherFolder,
                                const std::string& jvmLibraryPath) {
    return withTrailingSemicolon(libraryPath) + launcherFolder + ";." + ";%Path%" + ";" +
           runtimeHome(jvmLibraryPath) + "lib";
}

std::string processPathText(const std::string& systemPath, const std::string& jvmLibraryPath) {
    std::string path = systemPath.empty() ? std::string() : withTrailingSemicolon(systemPath);
    return path + "%Path%;" + stripPathComponents(jvmLibraryPath, 2);
}

void setupProcessEnvironment(Launcher& launcher) {
    const std::string& library = launcher.jvmLibraryPath;
    SetEnvironmentVariableA("LX_JVM_PATH", library.c_str());
    SetEnvironmentVariableA("LX_JVM_HOME", stripPathComponents(library, 3).c_str());
    if (!launcher.libraryPath.empty()) {
        std::string modulePath;
        std::string folder;
        if (getModulePath(modulePath)) folder = folderOf(modulePath);
        launcher.jvmOptions.push_back("-Djava.library.path=" +
                                      expandEnvironment(javaLibraryPathText(launcher.libraryPath, folder, library)));
    }
    SetEnvironmentVariableA("Path", expandEnvironment(processPathText(launcher.systemPath, library)).c_str());
}

void applyWorkingDirectory(Launcher&) {
    std::string path;
    if (!getModulePath(path)) return;
    size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos || slash == 0) return;
    SetCurrentDirectoryA(path.substr(0, slash).c_str());
}
