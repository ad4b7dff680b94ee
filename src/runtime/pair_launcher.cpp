#include "runtime/pair_launcher.h"

#include <windows.h>

#include <cstring>
#include <memory>

#include "app/util/owned_resource.h"
#include "app/util/paths.h"
#include "app/util/text.h"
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
    // From "C:\a b\x.exe" -v the result starts at the blank before -v. A word without its closing
    // delimiter takes the rest of the text, leaving no arguments.
    const char* found = findCharacter(p, end);
    if (!found) return p + std::strlen(p);
    return end == '"' ? found + 1 : found;
}

// The launcher's standard handles as inheritable copies, and the attribute list that lets the
// companion inherit these and nothing else.
struct InheritedHandles {
    UniqueHandle copies[3];
    HANDLE list[3] = {};
    DWORD count = 0;
    // Declared before attributes and so destroyed after it: the attribute list lives in this
    // buffer.
    std::unique_ptr<char[]> memory;
    UniqueAttributeList attributes;
};

HANDLE inheritableCopy(DWORD standardHandle, InheritedHandles& inherited) {
    HANDLE handle = GetStdHandle(standardHandle);
    if (!handle || handle == INVALID_HANDLE_VALUE) return nullptr;
    HANDLE process = GetCurrentProcess();
    // The slot counts as taken only once the copy succeeds, so list has no gaps: without a
    // standard input, the output copy lands at index 0.
    UniqueHandle& copy = inherited.copies[inherited.count];
    if (!DuplicateHandle(process, handle, process, copy.put(), 0, TRUE, DUPLICATE_SAME_ACCESS)) return nullptr;
    inherited.list[inherited.count++] = copy.get();
    return copy.get();
}

// Fills startup's standard handles; false when the launcher has none to pass on.
bool inheritStandardHandles(InheritedHandles& inherited, STARTUPINFOEXA& startup) {
    startup.StartupInfo.hStdInput = inheritableCopy(STD_INPUT_HANDLE, inherited);
    startup.StartupInfo.hStdOutput = inheritableCopy(STD_OUTPUT_HANDLE, inherited);
    startup.StartupInfo.hStdError = inheritableCopy(STD_ERROR_HANDLE, inherited);
    if (inherited.count == 0) return false;
    SIZE_T size = 0;
    // This first call fails by design and only reports the bytes needed for one attribute.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    inherited.memory.reset(new char[size]);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(inherited.memory.get());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return false;
    inherited.attributes.reset(list);
    // The attribute list keeps a pointer to inherited.list, not a copy, so inherited has to
    // outlive the process creation.
    if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.list,
                                   inherited.count * sizeof(HANDLE), nullptr, nullptr))
        return false;
    // Set last: after an earlier failure the handle fields filled above are ignored.
    startup.StartupInfo.dwFlags |= STARTF_USESTDHANDLES;
    startup.lpAttributeList = list;
    return true;
}

}  // namespace

std::string resolvePairProduct(const std::string& pairProduct, const std::string& launcherFolder) {
    if (pairProduct.empty() || isAbsolutePath(pairProduct)) return pairProduct;
    return launcherFolder + pairProduct;
}

bool checkPairArchitecture(const std::string& pairProduct, const std::string& jvmLibraryPath) {
    return !pairProduct.empty() && isForeignJvmLibrary(jvmLibraryPath);
}

std::string pairCommandLine(const std::string& pairProduct, const std::string& launcherCommandLine) {
    // Leading blanks would make the first word empty and leave the launcher's own name among the
    // arguments. The pointer taken next points into trimmed.
    std::string trimmed = trimWhiteSpace(launcherCommandLine);
    const char* rest = afterFirstWord(trimmed.c_str());
    std::string commandLine = "\"" + pairProduct + "\"";
    // A word glued to a closing quote keeps its own word with a blank in between.
    if (*rest && *rest != ' ') commandLine += ' ';
    return commandLine + rest;
}

int runPairProgram(const std::string& pairProduct, bool pairReturnCode) {
    // CreateProcessA may write into it.
    std::string commandLine = pairCommandLine(pairProduct, GetCommandLineA());
    STARTUPINFOEXA startup = {};
    InheritedHandles inherited;
    // Output redirected by whoever started the launcher reaches the program the companion hosts.
    bool inherit = inheritStandardHandles(inherited, startup);
    startup.StartupInfo.cb = inherit ? sizeof startup : sizeof startup.StartupInfo;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(pairProduct.c_str(), &commandLine[0], nullptr, nullptr, inherit,
                        inherit ? EXTENDED_STARTUPINFO_PRESENT : 0, nullptr, nullptr, &startup.StartupInfo,
                        &started)) {
        DWORD error = GetLastError();
        std::string text = formatResourceString(IDS_PAIR_START_FAILED, pairProduct.c_str(), error);
        showExplainedError(text, systemErrorText(error, pairProduct));
        return -1;
    }
    UniqueHandle process(started.hProcess);
    UniqueHandle thread(started.hThread);
    if (!pairReturnCode) return 0;
    WaitForSingleObject(process.get(), INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.get(), &exitCode);
    return static_cast<int>(exitCode);
}
