#include "jvm/process_environment.h"

#include <windows.h>

#include <memory>

#include "app/util/environment.h"
#include "app/util/paths.h"
#include "app/util/text.h"
#include "messages/error_reporter.h"

namespace {

// Characters an environment variable's value may hold, its terminating zero included.
const size_t kEnvironmentValueLimit = 32767;

// ";" after text unless it ends in one.
const char* separatorAfter(const std::string& text) { return !text.empty() && text.back() == ';' ? "" : ";"; }

// C:\Java\jre\bin\client\jvm.dll -> C:\Java\jre\ (the home two levels above the library's folder).
std::string runtimeHome(const std::string& jvmLibraryPath) {
    std::string bin = stripPathComponents(jvmLibraryPath, 2);
    size_t slash = lastBackslash(bin);
    return slash == std::string::npos ? bin : bin.substr(0, slash + 1);
}

}  // namespace

std::string javaLibraryPathText(const std::string& libraryPath, const std::string& launcherFolder,
                                const std::string& jvmLibraryPath) {
    return joinText({libraryPath, separatorAfter(libraryPath), launcherFolder, ";.;%Path%;", runtimeHome(jvmLibraryPath),
                     "lib"});
}

std::string processPathText(const std::string& systemPath, const std::string& jvmLibraryPath) {
    return joinText({systemPath, systemPath.empty() ? "" : separatorAfter(systemPath), "%Path%;",
                     stripPathComponents(jvmLibraryPath, 2)});
}

bool setupProcessEnvironment(const std::string& jvmLibraryPath, const std::string& systemPath,
                             const std::string& libraryPath, const std::string& launcherFolder,
                             std::string& libraryOption) {
    SetEnvironmentVariableW(L"LX_JVM_PATH", widenText(jvmLibraryPath).c_str());
    SetEnvironmentVariableW(L"LX_JVM_HOME", widenText(stripPathComponents(jvmLibraryPath, 3)).c_str());
    libraryOption.clear();
    if (!libraryPath.empty())
        libraryOption = "-Djava.library.path=" +
                        expandEnvironment(javaLibraryPathText(libraryPath, launcherFolder, jvmLibraryPath));
    // Expanded wide: the inherited Path may name folders that a legacy code page cannot. The system
    // cuts a longer value without a word; the runtime would then miss its own folders.
    WideText text = widenText(processPathText(systemPath, jvmLibraryPath));
    DWORD size = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    std::unique_ptr<wchar_t[]> path(new wchar_t[size > 0 ? size : 1]);
    // A size at the limit is taken as too long: Wine (and Windows, whose buffers for this call end at
    // 32K) answers a longer expansion with the limit itself and cuts the text there.
    if (size == 0 || size >= kEnvironmentValueLimit ||
        ExpandEnvironmentStringsW(text.c_str(), path.get(), size) != size) {
        DWORD inherited = GetEnvironmentVariableW(L"Path", nullptr, 0);
        std::string explanation =
            formatResourceString(IDS_SYSTEM_PATH_LENGTH, static_cast<int>(widenText(systemPath).length),
                                 static_cast<int>(inherited > 0 ? inherited - 1 : 0));
        showExplainedError(loadString(IDS_PATH_TOO_LONG), explanation);
        return false;
    }
    SetEnvironmentVariableW(L"Path", path.get());
    return true;
}

void applyWorkingDirectory(const std::string& launcherFolder) {
    // Without its trailing backslash; a folder at the root of a path has none to take.
    size_t slash = lastBackslash(launcherFolder);
    if (slash == std::string::npos || slash == 0) return;
    SetCurrentDirectoryW(widenText(launcherFolder.substr(0, slash)).c_str());
}
