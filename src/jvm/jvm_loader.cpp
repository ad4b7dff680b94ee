#include "jvm/jvm_loader.h"

#include <cstddef>
#include <cstring>

#include "app/util/architecture.h"
#include "app/util/owned_resource.h"
#include "app/util/system_libraries.h"
#include "app/util/text.h"
#include "jvm/creation_failure.h"
#include "jvm/output_redirection.h"
#include "jvm/vm_output.h"
#include "messages/diagnostic_report.h"
#include "messages/error_reporter.h"
#include "runtime/jvm_library.h"

// The layouts the runtime's C compiler gives these structures, on x86 and on x64.
constexpr bool kPointers64 = sizeof(void*) == 8;
static_assert(sizeof(JDK1_1InitArgs) == (kPointers64 ? 96 : 72), "JDK1_1InitArgs layout");
static_assert(offsetof(JDK1_1InitArgs, javaStackSize) == (kPointers64 ? 24 : 16), "JDK1_1InitArgs layout");
static_assert(offsetof(JDK1_1InitArgs, debugPort) == (kPointers64 ? 92 : 68), "JDK1_1InitArgs layout");
static_assert(sizeof(JavaVMInitArgs) == (kPointers64 ? 24 : 16), "JavaVMInitArgs layout");
static_assert(offsetof(JavaVMInitArgs, options) == 8, "JavaVMInitArgs layout");
static_assert(sizeof(JavaVMOption) == (kPointers64 ? 16 : 8), "JavaVMOption layout");
static_assert(sizeof(jint) == 4 && sizeof(jlong) == 8, "JNI integer sizes");

namespace {

// An export of the JVM library; a missing one is reported with the same message for both.
template <typename Function>
Function resolveEntry(HMODULE library, const char* name) {
    Function entry = libraryEntry<Function>(library, name);
    if (!entry) {
        DWORD error = GetLastError();
        showWindowsError(IDS_NO_CREATE_JAVA_VM, error);
    }
    return entry;
}

// JNI_CreateJavaVM with "vfprintf", the options, "abort" and "exit"; then the stream redirections.
// Null when the VM was not created (its message shown).
JNIEnv* createJavaVm(JvmHost& host, const JvmRun& run) {
    std::vector<JavaVMOption> options(run.options.size() + 3);
    JavaVMOption* option = options.data();
    // First: the VM takes its options in order, and prints its reason for refusing one through the
    // hook only once it has seen the hook.
    *option++ = JavaVMOption{const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&vmPrintHook)};
    for (const std::string& text : run.options) *option++ = JavaVMOption{const_cast<char*>(text.c_str()), nullptr};
    *option++ = JavaVMOption{const_cast<char*>("abort"), reinterpret_cast<void*>(&vmAbortHook)};
    *option = JavaVMOption{const_cast<char*>("exit"), reinterpret_cast<void*>(&vmExitHook)};

    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_2;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    beginVmCreation(host.libraryPath, run.vmParameters);
    jint result = host.createJavaVmEntry(&host.javaVm, reinterpret_cast<void**>(&env), &args);
    endVmCreation(result);
    reportPhase("JNI_CreateJavaVM");
    if (result != JNI_OK) return nullptr;

    // A failed redirection leaves the stream where the VM put it; the launch goes on.
    if (!run.outputFile.empty()) redirectSystemStream(env, run.outputFile, "setOut");
    if (!run.errorFile.empty()) redirectSystemStream(env, run.errorFile, "setErr");
    return env;
}

DWORD runJvmThread(JvmThread& thread) {
    JNIEnv* env = createJavaVm(*thread.host, *thread.run);
    if (!env) return 1;
    return invokeMainClass(thread.host->javaVm, env, thread.run->main, thread.host->mainClass) ? 0 : 1;
}

DWORD WINAPI jvmThreadMain(void* parameter) {
    JvmThread& thread = *static_cast<JvmThread*>(parameter);
    if (thread.running) SetEvent(thread.running);
    return runJvmThread(thread);
}

}  // namespace

JvmHost::~JvmHost() {
    if (javaVm) javaVm->DestroyJavaVM();
}

bool loadJvmLibrary(const std::string& path, JvmHost& host) {
    // Stays loaded for the life of the process: the VM cannot be unloaded.
    HMODULE library = LoadLibraryW(widenText(path).c_str());
    if (!library) {
        DWORD error = GetLastError();
        std::string text = formatResourceString(IDS_JVM_LOAD_FAILED, path.c_str(), static_cast<int>(error));
        std::string explanation = systemErrorText(error, path);
        if (error == ERROR_BAD_EXE_FORMAT && isForeignJvmLibrary(path))
            addLine(explanation, formatResourceString(IDS_WRONG_ARCHITECTURE, kArchitectureName, kArchitectureName));
        showExplainedError(text, explanation);
        return false;
    }
    host.libraryPath = path;
    reportLine("jvm.dll loaded: %s", path.c_str());
    host.createJavaVmEntry = resolveEntry<CreateJavaVmFunction>(library, "JNI_CreateJavaVM");
    if (!host.createJavaVmEntry) return false;
    host.getDefaultJavaVmInitArgsEntry =
        resolveEntry<GetDefaultJavaVmInitArgsFunction>(library, "JNI_GetDefaultJavaVMInitArgs");
    return host.getDefaultJavaVmInitArgsEntry != nullptr;
}

DWORD defaultThreadStackSize(const JvmHost& host) {
    if (!host.getDefaultJavaVmInitArgsEntry) return 0;
    JDK1_1InitArgs args;
    memset(&args, 0, sizeof args);
    args.version = JNI_VERSION_1_1;
    host.getDefaultJavaVmInitArgsEntry(&args);
    return args.javaStackSize > 0 ? static_cast<DWORD>(args.javaStackSize) : 0;
}

void startJvm(JvmHost& host, const JvmRun& run, JvmThread& jvm, bool awaitStart) {
    jvm.host = &host;
    jvm.run = &run;
    DWORD stackSize = run.threadStackSize ? run.threadStackSize : defaultThreadStackSize(host);
    UniqueHandle running(awaitStart ? CreateEventA(nullptr, TRUE, FALSE, nullptr) : nullptr);
    jvm.running = running.get();
    // The size is the thread's reservation, as -Xss means; 0 takes the executable's default.
    jvm.thread.reset(
        CreateThread(nullptr, stackSize, jvmThreadMain, &jvm, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!running) return;
    HANDLE either[] = {running.get(), jvm.thread.get()};
    if (jvm.thread) WaitForMultipleObjects(2, either, FALSE, INFINITE);
    jvm.running = nullptr;  // the thread read it before it set it, or ended, or was never made
}

DWORD waitForJvm(JvmThread& jvm) {
    if (!jvm.thread) return runJvmThread(jvm);
    WaitForSingleObject(jvm.thread.get(), INFINITE);
    DWORD exitCode = 1;
    GetExitCodeThread(jvm.thread.get(), &exitCode);
    return exitCode;
}

// While the VM is being created, a hook means the VM gives up its start and ends the process.
void JNICALL vmExitHook(jint code) {
    if (vmCreationInProgress()) vmEndsProcessDuringCreation(&code);
    reportLine("exit code: %d (the VM ends the process)", static_cast<int>(code));
}

void JNICALL vmAbortHook() {
    if (vmCreationInProgress()) vmEndsProcessDuringCreation(nullptr);
    reportLine("the VM aborts: it ends the process");
}
