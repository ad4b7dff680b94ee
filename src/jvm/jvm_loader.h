// Loads the JVM library and runs the VM on a thread of its own.
#pragma once
#include <windows.h>
#include <jni.h>

#include <string>
#include <vector>

#include "app/util/owned_resource.h"
#include "jvm/main_invocation.h"

using CreateJavaVmFunction = jint(JNICALL*)(JavaVM**, void**, void*);
using GetDefaultJavaVmInitArgsFunction = jint(JNICALL*)(void*);

// The VM this process hosts. Its library stays loaded for the life of the process: a VM cannot be
// unloaded. The VM is destroyed with the host, which waits for its last non-daemon thread.
struct JvmHost {
    CreateJavaVmFunction createJavaVmEntry = nullptr;
    GetDefaultJavaVmInitArgsFunction getDefaultJavaVmInitArgsEntry = nullptr;
    JavaVM* javaVm = nullptr;     // written by the JVM thread before main is called
    jclass mainClass = nullptr;   // global reference to the class whose main runs; written likewise
    std::string libraryPath;  // the loaded JVM library, named by the messages

    JvmHost() = default;
    ~JvmHost();
    JvmHost(const JvmHost&) = delete;
    JvmHost& operator=(const JvmHost&) = delete;
};

// What the JVM thread does: create the VM with these options, redirect the streams, run main.
struct JvmRun {
    std::vector<std::string> options;  // "vfprintf" comes before them, "abort" and "exit" after them
    std::string vmParameters;          // "Virtual Machine Parameters" as written, for the messages
    DWORD threadStackSize = 0;         // 0: the library's default Java stack size
    std::string outputFile;            // expanded; empty: System.out stays
    std::string errorFile;
    MainInvocation main;
};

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

// The JVM thread of a run: it creates the VM and runs main while the thread that started it goes on.
struct JvmThread {
    JvmHost* host = nullptr;
    const JvmRun* run = nullptr;
    UniqueHandle thread;  // none when no thread could be made: waitForJvm runs it itself
    HANDLE running = nullptr;  // set by the thread as it begins, while its starter waits for that
};

// Loads the library at path and resolves both entry points; shows 222 or 202/212 on failure, with
// the system's text for the error.
bool loadJvmLibrary(const std::string& path, JvmHost& host);
// Starts the JVM thread for run, with the stack size run asks for; with awaitStart it returns only
// once the thread runs: its start-up needs the loader, which a library that another thread loads
// afterwards would hold for as long as that library's own start-up takes.
void startJvm(JvmHost& host, const JvmRun& run, JvmThread& jvm, bool awaitStart);
// Waits for the end of the JVM thread; 0 when main ran.
DWORD waitForJvm(JvmThread& jvm);
// The library's default Java thread stack size; 0 when it names none.
DWORD defaultThreadStackSize(const JvmHost& host);

// Hooks handed to the VM: during its creation they end the start with its message; later they are
// only reported.
void JNICALL vmExitHook(jint code);
void JNICALL vmAbortHook();
