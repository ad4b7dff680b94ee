#include "jvm/main_invocation.h"

#include "app/util/text.h"
#include "jvm/java_strings.h"
#include "jvm/stack_trace.h"
#include "messages/diagnostic_report.h"
#include "messages/error_reporter.h"
#include "splash/splash_window.h"
#include "ui/exception_dialog.h"

void callSystemExit(JNIEnv* env) {
    jclass system = env->FindClass("java/lang/System");
    if (!system) return;
    jmethodID exitMethod = env->GetStaticMethodID(system, "exit", "(I)V");
    if (!exitMethod) return;
    env->CallStaticVoidMethod(system, exitMethod, static_cast<jint>(-1));
    if (env->ExceptionOccurred()) env->ExceptionDescribe();
}

namespace {

// Prints the pending exception to System.err (which clears it) and shows its stack trace; true
// when the user chose "Stop".
bool userStopsAfter(JNIEnv* env, jthrowable thrown) {
    env->ExceptionDescribe();
    std::string trace = stackTraceText(env, thrown);
    return !trace.empty() && showJavaExceptionDialog(trace);
}

// Prints the pending exception, as the VM describes it, and returns the first line of its trace
// for a message: "The Java VM reported:" and that line; empty when nothing was pending.
std::string printedExceptionLine(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return std::string();
    env->ExceptionDescribe();
    std::string trace = stackTraceText(env, thrown);
    if (env->ExceptionOccurred()) env->ExceptionClear();
    size_t end = trace.find_first_of("\r\n");
    std::string first = trace.substr(0, end);
    return first.empty() ? first : joinText({loadString(IDS_VM_REPORTED), "\n", first});
}

// Finds the main class and runs main; false when main could not be called.
bool runMainMethod(JNIEnv* env, const MainInvocation& invocation) {
    jstring className = newJavaString(env, invocation.mainClass);
    if (!className) {
        std::string text = formatString(loadString(IDS_MAIN_CLASS_NOT_LOADED).c_str(), invocation.mainClass.c_str());
        showError(withExplanation(text, printedExceptionLine(env)).c_str());
        return false;
    }
    const char* utf8Name = env->GetStringUTFChars(className, nullptr);
    if (!utf8Name) {
        env->ExceptionDescribe();
        return false;
    }
    jclass mainClass = env->FindClass(utf8Name);
    if (!mainClass) {
        std::string explanation = printedExceptionLine(env);
        addLine(explanation, formatResourceString(IDS_CLASS_PATH_IS, invocation.classPath.c_str()));
        std::string text = formatString(loadString(IDS_MAIN_CLASS_NOT_FOUND).c_str(), utf8Name);
        env->ReleaseStringUTFChars(className, utf8Name);
        showError(withExplanation(text, explanation).c_str());
        return false;
    }
    env->ReleaseStringUTFChars(className, utf8Name);

    jmethodID mainMethod = env->GetStaticMethodID(mainClass, "main", "([Ljava/lang/String;)V");
    if (!mainMethod) {
        std::string explanation = formatResourceString(IDS_NO_MAIN_IN_CLASS, invocation.mainClass.c_str());
        addLine(explanation, printedExceptionLine(env));
        showError(withExplanation(loadString(IDS_NO_MAIN_METHOD), explanation).c_str());
        return false;
    }
    jobjectArray arguments = buildArgumentArray(env, invocation.arguments);
    if (!arguments) {
        env->ExceptionDescribe();
        return false;
    }

    // Workers forwarding later starts wait for this before they call into the application.
    if (invocation.startEvent) SetEvent(invocation.startEvent);
    reportPhase("main class found");
    reportLine("main called");
    env->CallStaticVoidMethod(mainClass, mainMethod, arguments);

    if (jthrowable thrown = env->ExceptionOccurred()) {
        reportLine(invocation.showExceptionDialog ? "main ended with an uncaught exception: shown in the dialog"
                                                  : "main ended with an uncaught exception (Failure Check is off)");
        if (invocation.splash) closeSplashWindow(*invocation.splash);
        if (invocation.showExceptionDialog && userStopsAfter(env, thrown)) callSystemExit(env);
    } else {
        reportLine("main returned");
    }
    return true;
}

}  // namespace

bool invokeMainClass(JavaVM* vm, JNIEnv* env, const MainInvocation& invocation) {
    bool called = runMainMethod(env, invocation);
    // IBM runtimes: the thread stays in the VM; the process ends when the VM ends it.
    if (called && invocation.staysInVm) {
        for (;;) Sleep(INFINITE);
    }
    // Left on every path: DestroyJavaVM at tear-down waits for each thread still attached.
    bool detached = vm->DetachCurrentThread() == JNI_OK;
    return called && detached;
}
