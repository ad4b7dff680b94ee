#include "jvm/main_invocation.h"

#include "jvm/java_strings.h"
#include "jvm/stack_trace.h"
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

// Clears the pending exception and shows its stack trace; true when the user chose "Stop".
bool userStopsAfter(JNIEnv* env, jthrowable thrown) {
    env->ExceptionClear();
    std::string trace = stackTraceText(env, thrown);
    return !trace.empty() && showJavaExceptionDialog(trace);
}

// Finds the main class and runs main; false when main could not be called.
bool runMainMethod(JNIEnv* env, const MainInvocation& invocation) {
    jstring className = newJavaString(env, invocation.mainClass);
    if (!className) {
        showErrorFormatted(loadString(IDS_MAIN_CLASS_NOT_LOADED).c_str(), invocation.mainClass.c_str());
        return false;
    }
    const char* utf8Name = env->GetStringUTFChars(className, nullptr);
    if (!utf8Name) {
        env->ExceptionDescribe();
        return false;
    }
    // The VM's own UTF-8 form is what FindClass takes; the message shows the name as configured.
    jclass mainClass = env->FindClass(utf8Name);
    env->ReleaseStringUTFChars(className, utf8Name);
    if (!mainClass) {
        env->ExceptionDescribe();
        showErrorFormatted(loadString(IDS_MAIN_CLASS_NOT_FOUND).c_str(), invocation.mainClass.c_str());
        return false;
    }

    jmethodID mainMethod = env->GetStaticMethodID(mainClass, "main", "([Ljava/lang/String;)V");
    if (!mainMethod) {
        if (env->ExceptionOccurred()) {
            env->ExceptionDescribe();
        } else {
            showError(loadString(IDS_NO_MAIN_METHOD).c_str());
        }
        return false;
    }
    jobjectArray arguments = buildArgumentArray(env, invocation.arguments);
    if (!arguments) {
        env->ExceptionDescribe();
        return false;
    }

    // Workers forwarding later starts wait for this before they call into the application.
    if (invocation.startEvent) SetEvent(invocation.startEvent);
    env->CallStaticVoidMethod(mainClass, mainMethod, arguments);

    if (jthrowable thrown = env->ExceptionOccurred()) {
        if (invocation.splash) closeSplashWindow(*invocation.splash);
        if (invocation.showExceptionDialog && userStopsAfter(env, thrown)) callSystemExit(env);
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
