// Loads the JVM library and runs the VM on a thread of its own.
#pragma once
#include <windows.h>
#include <jni.h>

struct Launcher;

// The JDK 1.1 initialisation arguments, only used to ask for the default Java stack size.
struct JDK1_1InitArgs {
    jint version;
    char** properties;
    jint checkSource;
    jint nativeStackSize;
    jint javaStackSize;
    jint minHeapSize;
    jint maxHeapSize;
    jint verifyMode;
    char* classpath;
    void* vfprintf;
    void* exit;
    void* abort;
    jint enableClassGC;
    jint enableVerboseGC;
    jint disableAsyncGC;
    jint verbose;
    jboolean debugging;
    jint debugPort;
};

// Loads jvmLibraryPath and resolves both entry points; shows 222 or 202/212 on failure.
bool loadJvmLibrary(Launcher& launcher);
// Creates the VM and runs main on the JVM thread; 0 on success.
DWORD runJvm(Launcher& launcher);
DWORD WINAPI jvmThreadMain(void* launcher);
// JNI_CreateJavaVM with jvmOptions, "abort" and "exit"; then the stream redirections.
bool createJavaVm(Launcher& launcher);
// The library's default Java thread stack size; 0 when it names none.
DWORD defaultThreadStackSize(Launcher& launcher);
void destroyJavaVm(Launcher& launcher);

// Hooks handed to the VM; they forward to the launcher's exit listener when there is one.
void JNICALL vmExitHook(jint code);
void JNICALL vmAbortHook();
