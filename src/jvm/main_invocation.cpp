#include "jvm/main_invocation.h"

#include <algorithm>

#include "app/util/text.h"
#include "jvm/java_strings.h"
#include "jvm/stack_trace.h"
#include "jvm/vm_output.h"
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
    trace.resize(std::min(trace.find_first_of("\r\n"), trace.size()));  // its first line
    return trace.empty() ? trace : vmReportedText(trace);
}

// The main class's message: what the VM reported, and the class path it looked in.
void showMainClassNotFound(JNIEnv* env, const std::string& name, const std::string& classPath) {
    std::string explanation = printedExceptionLine(env);
    if (!classPath.empty()) addLine(explanation, formatResourceString(IDS_CLASS_PATH_IS, classPath.c_str()));
    std::string text = formatResourceString(IDS_MAIN_CLASS_NOT_FOUND, name.c_str());
    showExplainedError(text, explanation);
}

// The main class through the class path; null when it is not found (its message shown).
jclass findClassPathMainClass(JNIEnv* env, const std::string& name, const std::string& classPath) {
    jstring className = newJavaString(env, name);
    if (!className) {
        std::string text = formatResourceString(IDS_MAIN_CLASS_NOT_LOADED, name.c_str());
        showExplainedError(text, printedExceptionLine(env));
        return nullptr;
    }
    const char* utf8Name = env->GetStringUTFChars(className, nullptr);
    if (!utf8Name) {
        env->ExceptionDescribe();
        return nullptr;
    }
    // The VM's own UTF-8 form is what FindClass takes; the message shows the name as configured.
    jclass mainClass = env->FindClass(utf8Name);
    env->ReleaseStringUTFChars(className, utf8Name);
    if (!mainClass) showMainClassNotFound(env, name, classPath);
    return mainClass;
}

// object.name(argument) of the method with that signature (an argument it does not take is left
// unread); null when any step fails.
jobject callObjectMethod(JNIEnv* env, jobject object, const char* name, const char* signature,
                         jobject argument = nullptr) {
    jmethodID method = object ? env->GetMethodID(env->GetObjectClass(object), name, signature) : nullptr;
    return method ? env->CallObjectMethod(object, method, argument) : nullptr;
}

// The value of an Optional, null when it is empty.
jobject optionalValue(JNIEnv* env, jobject optional) {
    return callObjectMethod(env, optional, "orElse", "(Ljava/lang/Object;)Ljava/lang/Object;");
}

// A static method of className returning an object; null when any step fails.
jobject callStaticObjectMethod(JNIEnv* env, const char* className, const char* name, const char* signature,
                               jobject first = nullptr, jobject second = nullptr) {
    jclass type = env->FindClass(className);
    jmethodID method = type ? env->GetStaticMethodID(type, name, signature) : nullptr;
    return method ? env->CallStaticObjectMethod(type, method, first, second) : nullptr;
}

// The main class in the main module of the boot layer, as the JDK's launcher finds it: the class
// named, or the one the module's descriptor names. Null when it is not found (its message shown).
jclass findModuleMainClass(JNIEnv* env, const MainInvocation& invocation) {
    jstring moduleName = newJavaString(env, invocation.mainModule);
    jobject layer =
        moduleName ? callStaticObjectMethod(env, "java/lang/ModuleLayer", "boot", "()Ljava/lang/ModuleLayer;") : nullptr;
    jobject module = optionalValue(
        env, callObjectMethod(env, layer, "findModule", "(Ljava/lang/String;)Ljava/util/Optional;", moduleName));
    jobject className = nullptr;
    if (module && invocation.mainClass.empty()) {
        jobject descriptor = callObjectMethod(env, module, "getDescriptor", "()Ljava/lang/module/ModuleDescriptor;");
        className = optionalValue(env, callObjectMethod(env, descriptor, "mainClass", "()Ljava/util/Optional;"));
        if (!className && !env->ExceptionCheck()) {
            showErrorFormatted(loadString(IDS_MODULE_NO_MAIN_CLASS).c_str(), invocation.mainModule.c_str(),
                               invocation.mainModule.c_str());
            return nullptr;
        }
    } else if (module) {
        className = newJavaString(env, invocation.mainClass);
    }
    jobject mainClass = className ? callStaticObjectMethod(env, "java/lang/Class", "forName",
                                                           "(Ljava/lang/Module;Ljava/lang/String;)Ljava/lang/Class;",
                                                           module, className)
                                  : nullptr;
    // The JDK's launcher names the class it found so.
    if (mainClass && invocation.mainClass.empty())
        callStaticObjectMethod(env, "java/lang/System", "setProperty",
                               "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                               newJavaString(env, "jdk.module.main.class"), className);
    if (!mainClass || env->ExceptionCheck()) {
        std::string name = invocation.mainModule + (invocation.mainClass.empty() ? "" : "/" + invocation.mainClass);
        showMainClassNotFound(env, name, invocation.classPath);
        return nullptr;
    }
    return static_cast<jclass>(mainClass);
}

// Finds the main class and runs main; false when main could not be called.
bool runMainMethod(JNIEnv* env, const MainInvocation& invocation, jclass& globalClass) {
    jclass mainClass = invocation.mainModule.empty()
                           ? findClassPathMainClass(env, invocation.mainClass, invocation.classPath)
                           : findModuleMainClass(env, invocation);
    if (!mainClass) return false;
    // Workers forwarding later starts call into it once main is about to run.
    globalClass = static_cast<jclass>(env->NewGlobalRef(mainClass));

    jmethodID mainMethod = env->GetStaticMethodID(mainClass, "main", "([Ljava/lang/String;)V");
    if (!mainMethod) {
        std::string explanation = formatResourceString(IDS_NO_MAIN_IN_CLASS, invocation.mainClass.c_str());
        addLine(explanation, printedExceptionLine(env));
        showExplainedError(loadString(IDS_NO_MAIN_METHOD), explanation);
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

bool invokeMainClass(JavaVM* vm, JNIEnv* env, const MainInvocation& invocation, jclass& mainClass) {
    bool called = runMainMethod(env, invocation, mainClass);
    // IBM runtimes: the thread stays in the VM; the process ends when the VM ends it.
    if (called && invocation.staysInVm) {
        for (;;) Sleep(INFINITE);
    }
    // Left on every path: DestroyJavaVM at tear-down waits for each thread still attached.
    bool detached = vm->DetachCurrentThread() == JNI_OK;
    return called && detached;
}
