#include "jvm/creation_failure.h"

#include <windows.h>

#include <atomic>

#include "app/util/text.h"
#include "jvm/vm_output.h"
#include "messages/diagnostic_report.h"
#include "messages/error_reporter.h"

namespace {

// The creation in progress: one per process.
std::string runtimeLibrary;
std::string parametersText;
std::atomic<bool> creating{false};
std::atomic<bool> told{false};  // its message was shown
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;

struct Crash {
    DWORD code;
    ULONG_PTR address;
};
Crash crash;

// Reason text for a JNI_CreateJavaVM result: -1 .. -6 have one, anything else is empty.
std::string creationFailureReason(jint result) {
    if (result >= JNI_EINVAL && result <= JNI_ERR) return loadString(IDS_REASON_UNKNOWN + (JNI_ERR - result));
    return std::string();
}

std::string hexText(ULONG_PTR value, int digits) {
    std::string text(digits, '0');
    for (int i = digits - 1; i >= 0 && value; --i, value >>= 4) text[i] = "0123456789ABCDEF"[value & 15];
    return text;
}

// The file of the module that holds an address; "an unknown module" for none.
std::string moduleAt(ULONG_PTR address) {
    HMODULE module = nullptr;
    char path[MAX_PATH];
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(address), &module)) {
        DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
        if (length > 0 && length < MAX_PATH) return std::string(path, length);
    }
    return "an unknown module";
}

// Names of the exceptions a runtime's start most often ends in.
struct ExceptionName {
    DWORD code;
    UINT textId;
};
const ExceptionName kExceptionNames[] = {
    {EXCEPTION_ACCESS_VIOLATION, IDS_ACCESS_VIOLATION},
    {EXCEPTION_STACK_OVERFLOW, IDS_STACK_OVERFLOW},
};

// The VM's text without its final line break, with Windows line ends as the messages' own.
std::string asLines(const std::string& output) {
    std::string text;
    for (char c : output)
        if (c != '\r') text += c;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// The message text for a failed creation: message 203 with the reason, then the explanation.
std::string creationFailureText(const std::string& reason, const std::string& firstExplanation,
                                const std::string& vmOutput) {
    std::string text = formatResourceString(IDS_JNI_EXCEPTION, loadString(IDS_CREATE_VM_FAILED).c_str(), reason.c_str());
    std::string explanation = firstExplanation;
    std::string output = asLines(vmOutput);
    if (!output.empty()) addLine(explanation, vmReportedText(output));
    if (!parametersText.empty())
        addLine(explanation, formatResourceString(IDS_VM_PARAMETERS, parametersText.c_str()));
    addLine(explanation, formatResourceString(IDS_RUNTIME_LIBRARY, runtimeLibrary.c_str()));
    return withExplanation(text, explanation);
}

// On a thread of its own: the crashed thread's stack may be used up, and it may hold locks.
DWORD WINAPI showCrash(void*) {
    std::string name;
    for (const ExceptionName& known : kExceptionNames)
        if (known.code == crash.code) name = joinText({" (", loadString(known.textId), ")"});
    std::string code = hexText(crash.code, 8);
    std::string place = formatResourceString(IDS_CRASH_AT, code.c_str(), name.c_str(),
                                             hexText(crash.address, sizeof(void*) * 2).c_str(),
                                             moduleAt(crash.address).c_str());
    showError(creationFailureText(loadString(IDS_REASON_CRASHED), place, keptVmOutput()).c_str());
    reportLine("exit code: the exception's code (0x%s)", code.c_str());
    return 0;
}

// In force from the start of JNI_CreateJavaVM to its return. It is asked only for an exception that
// no handler took, so the VM's own handling is never in its way; a VM that put a filter of its own in
// place and passes an exception on to this one later has it passed on in turn.
LONG WINAPI creationCrashFilter(EXCEPTION_POINTERS* info) {
    // The splash's thread comes up beside the VM's creation: a crash of its own is no VM's.
    if (!creating.load() || isMessageOwnerThread())
        return previousFilter ? previousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
    if (told.exchange(true)) return EXCEPTION_EXECUTE_HANDLER;
    crash.code = info->ExceptionRecord->ExceptionCode;
    crash.address = reinterpret_cast<ULONG_PTR>(info->ExceptionRecord->ExceptionAddress);
    HANDLE thread = CreateThread(nullptr, 0, showCrash, nullptr, 0, nullptr);
    if (thread) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    // The process ends with the exception's code, without the system's own crash report on top.
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void beginVmCreation(const std::string& library, const std::string& vmParameters) {
    runtimeLibrary = library;
    parametersText = vmParameters;
    told.store(false);
    startKeepingVmOutput();
    previousFilter = SetUnhandledExceptionFilter(creationCrashFilter);
    creating.store(true);
}

void endVmCreation(jint result) {
    creating.store(false);
    // A VM that put its own filter in place keeps it; it may pass exceptions on to this one, which
    // then passes them on to the one before.
    LPTOP_LEVEL_EXCEPTION_FILTER current = SetUnhandledExceptionFilter(previousFilter);
    if (current != creationCrashFilter) SetUnhandledExceptionFilter(current);
    std::string output = takeVmOutput();
    reportLine("JNI_CreateJavaVM result: %d", static_cast<int>(result));
    if (result == JNI_OK || told.exchange(true)) return;
    std::string first;
    if (result < JNI_EINVAL || result > JNI_ERR) first = formatResourceString(IDS_UNKNOWN_JNI_RESULT, result);
    showError(creationFailureText(creationFailureReason(result), first, output).c_str());
}

bool vmCreationInProgress() { return creating.load(); }

void vmEndsProcessDuringCreation(const jint* exitCode) {
    if (told.exchange(true)) return;
    std::string first = exitCode ? formatResourceString(IDS_VM_EXIT_CODE, *exitCode) : std::string();
    showError(creationFailureText(loadString(IDS_REASON_VM_ENDED), first, keptVmOutput()).c_str());
    // The VM was about to end the process itself; a start that failed ends with -1, whatever code
    // the VM would have used.
    reportLine("exit code: -1 (the Java VM gave up its start)");
    ExitProcess(static_cast<UINT>(-1));
}
