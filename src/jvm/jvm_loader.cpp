#include "jvm/jvm_loader.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "app/launcher.h"
#include "app/system_libraries.h"
#include "jvm/main_invocation.h"
#include "jvm/output_redirection.h"
#include "messages/error_reporter.h"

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

// Reason text for a JNI_CreateJavaVM result: -1 .. -6 have one, anything else is empty.
std::string creationFailureReason(jint result) {
    if (result >= JNI_EINVAL && result <= JNI_ERR) return loadString(IDS_REASON_UNKNOWN + (JNI_ERR - result));
    return std::string();
}

// An export of the JVM library; a missing one is reported with the same message for both.
FARPROC resolveEntry(Launcher& launcher, HMODULE library, const char* name) {
    FARPROC entry = GetProcAddress(library, name);
    if (!entry) {
        DWORD error = GetLastError();
        showWindowsError(launcher.ownerWindow, IDS_NO_CREATE_JAVA_VM, error);
    }
    return entry;
}

}  // namespace

bool loadJvmLibrary(Launcher& launcher) {
    // Stays loaded for the life of the process: the VM cannot be unloaded.
    HMODULE library = LoadLibraryA(launcher.jvmLibraryPath.c_str());
    if (!library) {
        DWORD error = GetLastError();
        showErrorFormatted(launcher.ownerWindow, loadString(IDS_JVM_LOAD_FAILED).c_str(),
                           launcher.jvmLibraryPath.c_str(), static_cast<int>(error));
        return false;
    }
    launcher.createJavaVmEntry =
        reinterpret_cast<CreateJavaVmFunction>(resolveEntry(launcher, library, "JNI_CreateJavaVM"));
    if (!launcher.createJavaVmEntry) return false;
    launcher.getDefaultJavaVmInitArgsEntry = reinterpret_cast<GetDefaultJavaVmInitArgsFunction>(
        resolveEntry(launcher, library, "JNI_GetDefaultJavaVMInitArgs"));
    return launcher.getDefaultJavaVmInitArgsEntry != nullptr;
}

DWORD defaultThreadStackSize(Launcher& launcher) {
    if (!launcher.getDefaultJavaVmInitArgsEntry) return 0;
    JDK1_1InitArgs args;
    memset(&args, 0, sizeof args);
    args.version = JNI_VERSION_1_1;
    launcher.getDefaultJavaVmInitArgsEntry(&args);
    return args.javaStackSize > 0 ? static_cast<DWORD>(args.javaStackSize) : 0;
}

DWORD runJvm(Launcher& launcher) {
    if (launcher.threadStackSize == 0) launcher.threadStackSize = defaultThreadStackSize(launcher);
    // The exception dialog would otherwise be the first window, on the JVM thread.
    if (launcher.showExceptionDialog) loadSystemLibraries(kDisplayLibraries);
    // The size is the thread's reservation, as -Xss means; 0 takes the executable's default.
    UniqueHandle thread(CreateThread(nullptr, launcher.threadStackSize, jvmThreadMain, &launcher,
                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!thread) return jvmThreadMain(&launcher);
    WaitForSingleObject(thread.get(), INFINITE);
    DWORD exitCode = 1;
    GetExitCodeThread(thread.get(), &exitCode);
    return exitCode;
}

DWORD WINAPI jvmThreadMain(void* parameter) {
    Launcher* launcher = static_cast<Launcher*>(parameter);
    if (!launcher || !createJavaVm(*launcher)) return 1;
    return invokeMainClass(*launcher) ? 0 : 1;
}

bool createJavaVm(Launcher& launcher) {
    // The options as the settings gave them, then the two hooks.
    std::vector<JavaVMOption> options(launcher.jvmOptions.size() + 2);
    JavaVMOption* option = options.data();
    for (const std::string& text : launcher.jvmOptions)
        *option++ = JavaVMOption{const_cast<char*>(text.c_str()), nullptr};
    *option++ = JavaVMOption{const_cast<char*>("abort"), reinterpret_cast<void*>(&vmAbortHook)};
    *option = JavaVMOption{const_cast<char*>("exit"), reinterpret_cast<void*>(&vmExitHook)};

    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_2;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    jint result = launcher.createJavaVmEntry(&launcher.javaVm, reinterpret_cast<void**>(&launcher.jniEnv), &args);
    if (result != JNI_OK) {
        std::string frame = loadString(IDS_JNI_EXCEPTION);
        std::string text = loadString(IDS_CREATE_VM_FAILED);
        std::string reason = creationFailureReason(result);
        showErrorFormatted(launcher.ownerWindow, frame.c_str(), text.c_str(), reason.c_str());
        return false;
    }

    // A failed redirection leaves the stream where the VM put it; the launch goes on.
    JNIEnv* env = launcher.jniEnv;
    if (!launcher.outputFile.empty() && !redirectStandardOutput(launcher, launcher.outputFile) &&
        env->ExceptionOccurred())
        env->ExceptionDescribe();
    if (!launcher.errorFile.empty() && !redirectStandardError(launcher, launcher.errorFile) &&
        env->ExceptionOccurred())
        env->ExceptionDescribe();
    return true;
}

void destroyJavaVm(Launcher& launcher) {
    if (!launcher.javaVm) return;
    launcher.javaVm->DestroyJavaVM();
}

void JNICALL vmExitHook(jint code) {
    Launcher* launcher = currentLauncher();
    if (launcher && launcher->exitListener) launcher->exitListener->onExit(code);
}

void JNICALL vmAbortHook() {
    Launcher* launcher = currentLauncher();
    if (launcher && launcher->exitListener) launcher->exitListener->onAbort();
}
