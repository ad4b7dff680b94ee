// The application's static secondaryMain, called for a later start on a worker thread.
#pragma once
#include <windows.h>
#include <jni.h>

#include <string>
#include <vector>

struct JvmHost;
struct ForwardRequest;

// What the workers of a first instance call into.
struct SecondaryMainTarget {
    const JvmHost* vm = nullptr;  // its main class receives the calls
    bool staysInVm = false;  // IBM runtimes: a thread stays attached once it entered the VM
};

// Calls secondaryMain(String[]) of mainClass; answer receives its int result (0 for the void
// form, before it runs). False when it was not called and nothing was answered; a pending
// exception is left for the caller.
bool callSecondaryMain(JNIEnv* env, jclass mainClass, const std::vector<std::string>& arguments,
                       void (*answer)(void* context, jint result), void* context);

// On a worker thread: waits until main is about to run (startEvent), enters target's VM, calls
// secondaryMain and answers the second instance. Refused when closing comes first.
void serveRequest(ForwardRequest& request, const SecondaryMainTarget& target, HANDLE startEvent, HANDLE closing);
