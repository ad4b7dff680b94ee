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

// The main class through the class path; null when it is not found (its message shown).
jclass findClassPathMainClass(JNIEnv* env, const std::string& name) {
    jstring className = newJavaString(env, name);
    if (!className) {
        showErrorFormatted(loadString(IDS_MAIN_CLASS_NOT_LOADED).c_str(), name.c_str());
        return nullptr;
    }
    const char* utf8Name = env->GetStringUTFChars(className, nullptr);
    if (!utf8Name) {
        env->ExceptionDescribe();
        return nullptr;
    }
    jclass mainClass = env->FindClass(utf8Name);
    if (!mainClass) {
        env->ExceptionDescribe();
        showErrorFormatted(loadString(IDS_MAIN_CLASS_NOT_FOUND).c_str(), utf8Name);
    }
    env->ReleaseStringUTFChars(className, utf8Name);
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
        if (env->ExceptionCheck()) env->ExceptionDescribe();
        std::string name = invocation.mainModule + (invocation.mainClass.empty() ? "" : "/" + invocation.mainClass);
        showErrorFormatted(loadString(IDS_MAIN_CLASS_NOT_FOUND).c_str(), name.c_str());
        return nullptr;
    }
    return static_cast<jclass>(mainClass);
}

// Finds the main class and runs main; false when main could not be called.
bool runMainMethod(JNIEnv* env, const MainInvocation& invocation, jclass& globalClass) {
    jclass mainClass = invocation.mainModule.empty() ? findClassPathMainClass(env, invocation.mainClass)
                                                     : findModuleMainClass(env, invocation);
    if (!mainClass) return false;
    // Workers forwarding later starts call into it once main is about to run.
    globalClass = static_cast<jclass>(env->NewGlobalRef(mainClass));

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
