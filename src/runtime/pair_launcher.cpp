#include "runtime/pair_launcher.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "app/command_line.h"
#include "app/launcher.h"
#include "app/owned_resource.h"
#include "app/text.h"
#include "messages/error_reporter.h"
#include "runtime/jvm_library.h"

namespace {

// The character after the first word of the command-line word rule.
const char* afterFirstWord(const char* p) {
    char end = ' ';
    if (*p == '"') {
        end = '"';
        ++p;
    }
    const char* found = findCharacter(p, end);
    if (!found) return p + std::strlen(p);
    return end == '"' ? found + 1 : found;
}

}  // namespace

void checkPairArchitecture(Launcher& launcher) {
    launcher.runPairProduct = false;
    if (launcher.pairProduct.empty()) return;
    if (isForeignJvmLibrary(launcher.jvmLibraryPath)) launcher.runPairProduct = true;
}

std::string pairCommandLine(const std::string& pairProduct, const std::string& launcherCommandLine) {
    std::string trimmed = trimWhiteSpace(launcherCommandLine);
    const char* rest = afterFirstWord(trimmed.c_str());
    std::string commandLine = "\"" + pairProduct + "\"";
    // A word glued to a closing quote keeps its own word with a blank in between.
    if (*rest && *rest != ' ') commandLine += ' ';
    return commandLine + rest;
}

int runPairProgram(Launcher& launcher) {
    std::string text = pairCommandLine(launcher.pairProduct, GetCommandLineA());
    std::vector<char> commandLine(text.begin(), text.end());
    commandLine.push_back('\0');  // CreateProcessA may write into it
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(launcher.pairProduct.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started)) {
        DWORD error = GetLastError();
        showErrorFormatted(launcher.ownerWindow, loadString(IDS_PAIR_START_FAILED).c_str(),
                           launcher.pairProduct.c_str(), error);
        return -1;
    }
    UniqueHandle process(started.hProcess);
    UniqueHandle thread(started.hThread);
    if (!launcher.pairReturnCode) return 0;
    WaitForSingleObject(process.get(), INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.get(), &exitCode);
    return static_cast<int>(exitCode);
}
