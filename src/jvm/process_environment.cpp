#include "jvm/process_environment.h"

#include <windows.h>

#include "app/launcher.h"
#include "app/paths.h"
#include "app/text.h"
#include "messages/error_reporter.h"

namespace {

// Characters an environment variable's value may hold, its terminating zero included.
const size_t kEnvironmentValueLimit = 32767;

std::string withTrailingSemicolon(const std::string& text) {
    return !text.empty() && text.back() == ';' ? text : text + ";";
}

// C:\Java\jre\bin\client\jvm.dll -> C:\Java\jre\ (the home two levels above the library's folder).
std::string runtimeHome(const std::string& jvmLibraryPath) {
    std::string bin = stripPathComponents(jvmLibraryPath, 2);
    size_t slash = lastBackslash(bin);
    return slash == std::string::npos ? bin : bin.substr(0, slash + 1);
}

}  // namespace

// Read wide: the ANSI call counts the value in UTF-16 units and cuts a double-byte text short.
bool readEnvironmentVariable(const std::string& name, std::string& value) {
    WideText wideName = widenText(name);
    SetLastError(ERROR_SUCCESS);
    DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) {
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
        value.clear();
        return true;
    }
    for (;;) {
        std::unique_ptr<wchar_t[]> buffer(new wchar_t[size]);
        DWORD length = GetEnvironmentVariableW(wideName.c_str(), buffer.get(), size);
        if (length < size) {
            value = narrowText(buffer.get(), length);
            return true;
        }
        size = length;  // the value grew meanwhile
    }
}

std::string stripPathComponents(const std::string& path, int n) {
    std::string result = path;
    for (int i = 0; i < n; ++i) {
        size_t slash = lastBackslash(result);
        if (slash == std::string::npos) break;
        result.erase(slash);
    }
    return result;
}

// The rule of ExpandEnvironmentStrings without its limit of 32,767 characters: a '%' that opens no
// reference to a set variable stays, and the search for a reference goes on after it.
std::string expandEnvironment(const std::string& text) {
    std::string result;
    for (const char* p = text.c_str(); *p;) {
        if (*p == '%') {
            const char* close = findCharacter(p + 1, '%');
            std::string value;
            if (close && readEnvironmentVariable(std::string(p + 1, close), value)) {
                result += value;
                p = close + 1;
                continue;
            }
        }
        const char* next = nextCharacter(p);
        result.append(p, next);
        p = next;
    }
    return result;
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

bool setupProcessEnvironment(Launcher& launcher) {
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
    // The system cuts a longer value without a word; the runtime would then miss its own folders.
    WideText path = widenText(expandEnvironment(processPathText(launcher.systemPath, library)));
    if (path.length >= kEnvironmentValueLimit) {
        showError(launcher.ownerWindow, loadString(IDS_PATH_TOO_LONG).c_str());
        return false;
    }
    SetEnvironmentVariableW(L"Path", path.c_str());
    return true;
}

void applyWorkingDirectory(Launcher&) {
    std::string path;
    if (!getModulePath(path)) return;
    size_t slash = lastBackslash(path);
    if (slash == std::string::npos || slash == 0) return;
    SetCurrentDirectoryA(path.substr(0, slash).c_str());
}
