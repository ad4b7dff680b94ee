// Runs the main class on the JVM thread.
#pragma once
#include <windows.h>
#include <jni.h>

#include <string>
#include <vector>

struct SplashWindow;

// What main is called with, and what happens around it.
struct MainInvocation {
    std::string mainClass;   // dots turned into slashes; with a main module the class in it as named
                             // (dots), empty for the one its descriptor names
    std::string mainModule;  // empty: mainClass is found through the class path
    std::vector<std::string> arguments;
    std::string classPath;  // the assembled class path, named by the messages
    HANDLE startEvent = nullptr;  // set just before main is called; null without a single-instance channel
    bool showExceptionDialog = false;
    bool staysInVm = false;        // IBM runtimes: the thread never leaves the VM after main
    SplashWindow* splash = nullptr;  // closed before an exception escaping main is shown
};

// System.exit(-1); returns only when the call itself failed.
void callSystemExit(JNIEnv* env);
// Finds the main class, keeps a global reference to it in mainClass (set before main is called),
// calls main with the arguments, handles an escaped exception and leaves the VM. True when main was
// called and the thread detached cleanly. A missing class or main is shown with what the VM said;
// an exception escaping main with the dialog on is also printed to System.err (the error file when
// there is one).
bool invokeMainClass(JavaVM* vm, JNIEnv* env, const MainInvocation& invocation, jclass& mainClass);
