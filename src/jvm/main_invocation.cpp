/*
 * Runs a Java program's static main on the current thread through JNI and then lets go of the VM.
 * The class name and the arguments pass from ANSI strings through newJavaString, and the start
 * event is set just before main is entered. Lookup, array building and call share launcher.jniEnv,
 * which is valid only on the thread it belongs to, so the whole sequence has to run there.
 * Afterwards invokeMainClass either parks the thread for good or detaches it.
 */
#include "jvm/main_invocation.h"

#include <windows.h>

#include "app/launcher.h"
#include "messages/error_reporter.h"
#include "splash/splash_window.h"
#include "ui/exception_dialog.h"

jstring newJavaString(JNIEnv* env, const std::string& text) {
    // The -1 makes the count include the terminating NUL, so an empty text gives 1 and still
    // becomes an empty Java string; 0 means the conversion failed.
    int count = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (count <= 0) return nullptr;
    std::vector<jchar> chars(count);
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, reinterpret_cast<wchar_t*>(chars.data()), count);
    jsize length = count - 1;  // without the terminating NUL

    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) return nullptr;
    jmethodID constructor = env->GetMethodID(stringClass, "<init>", "([C)V");
    if (!constructor) return nullptr;
    jcharArray array = env->NewCharArray(length);
    if (!array) return nullptr;
    env->SetCharArrayRegion(array, 0, length, chars.data());
    jstring result = nullptr;
    // SetCharArrayRegion returns nothing, so a pending exception is its only sign of failure, and
    // NewObject must not be called while one is pending.
    if (!env->ExceptionOccurred()) result = static_cast<jstring>(env->NewObject(stringClass, constructor, array));
    env->DeleteLocalRef(array);
    return result;
}

jobjectArray buildArgumentArray(JNIEnv* env, const std::vector<std::string>& texts) {
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) return nullptr;
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
    if (!array) return nullptr;
    for (size_t i = 0; i < texts.size(); ++i) {
        jstring text = newJavaString(env, texts[i]);
        if (!text) return nullptr;
        env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
        // The array keeps the string alive. Without this release, one local reference per argument
        // would stay in use while main runs.
        env->DeleteLocalRef(text);
    }
    return array;
}

void callSystemExit(Launcher&, JNIEnv* env) {
    jclass system = env->FindClass("java/lang/System");
    if (!system) return;
    jmethodID exitMethod = env->GetStaticMethodID(system, "exit", "(I)V");
    if (!exitMethod) return;
    env->CallStaticVoidMethod(system, exitMethod, static_cast<jint>(-1));
    if (env->ExceptionOccurred()) env->ExceptionDescribe();
}

namespace {

// Finds the main class and runs main; false when main could not be called.
bool runMainMethod(Launcher& launcher, JNIEnv* env) {
    // FindClass takes modified UTF-8, so the ANSI name goes through a Java string to get it. Dots
    // are not turned into slashes here; the name must already have the form FindClass accepts.
    jstring className = newJavaString(env, launcher.mainClass);
    if (!className) {
        showErrorFormatted(launcher.ownerWindow, loadString(IDS_MAIN_CLASS_NOT_LOADED).c_str(),
                           launcher.mainClass.c_str());
        return false;
    }
    const char* utf8Name = env->GetStringUTFChars(className, nullptr);
    if (!utf8Name) {
        env->ExceptionDescribe();
        return false;
    }
    jclass mainClass = env->FindClass(utf8Name);
    if (!mainClass) {
        env->ExceptionDescribe();
        // The message still reads utf8Name, so the release has to come after it.
        showErrorFormatted(launcher.ownerWindow, loadString(IDS_MAIN_CLASS_NOT_FOUND).c_str(), utf8Name);
        env->ReleaseStringUTFChars(className, utf8Name);
        return false;
    }
    env->ReleaseStringUTFChars(className, utf8Name);

    jmethodID mainMethod = env->GetStaticMethodID(mainClass, "main", "([Ljava/lang/String;)V");
    if (!mainMethod) {
        if (env->ExceptionOccurred()) {
            env->ExceptionDescribe();
        } else {
            showError(launcher.ownerWindow, loadString(IDS_NO_MAIN_METHOD).c_str());
        }
        return false;
    }
    jobjectArray arguments = buildArgumentArray(env, launcher.arguments);
    if (!arguments) {
        env->ExceptionDescribe();
        return false;
    }

    // Workers forwarding later starts wait for this before they call into the application.
    if (launcher.startEvent) SetEvent(launcher.startEvent.get());
    env->CallStaticVoidMethod(mainClass, mainMethod, arguments);

    // A main that throws still counts as called, so the result stays true. System.exit is
    // requested only when the dialog is enabled and itself returns true.
    if (jthrowable thrown = env->ExceptionOccurred()) {
        closeSplashWindow(launcher);
        if (launcher.showExceptionDialog && showJavaExceptionDialog(launcher, thrown, env))
            callSystemExit(launcher, env);
    }
    return true;
}

}  // namespace

bool invokeMainClass(Launcher& launcher) {
    bool called = runMainMethod(launcher, launcher.jniEnv);
    // IBM runtimes: the thread stays in the VM; the process ends when the VM ends it.
    if (called && (launcher.ibmAllowed || launcher.ibmFavored)) {
        // The loop has no way out, so the detach below is reached only when main was not called or
        // neither IBM flag is set.
        for (;;) Sleep(INFINITE);
    }
    // Left on every path: DestroyJavaVM at tear-down waits for each thread still attached.
    bool detached = launcher.javaVm->DetachCurrentThread() == JNI_OK;
    return called && detached;
}
