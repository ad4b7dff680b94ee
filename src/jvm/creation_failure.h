// What the user is told when the Java VM cannot be created: the JNI result, the VM's own words,
// the VM ending the process during its start, or a crash inside the runtime's start.
#pragma once
#include <jni.h>

#include <string>

// Around JNI_CreateJavaVM, on the thread that calls it: keeps what the VM prints and, until the
// end, turns a crash that nothing else handles into a message that names the runtime library.
void beginVmCreation(const std::string& library, const std::string& vmParameters);
// After JNI_CreateJavaVM returned result: shows the message when it failed.
void endVmCreation(jint result);
// JNI_CreateJavaVM runs: between beginVmCreation and endVmCreation.
bool vmCreationInProgress();
// The VM's exit or abort hook while JNI_CreateJavaVM runs: the VM gives up its start and would end
// the process itself, so the message is shown here, and the process ends with -1. exitCode is
// null for the abort hook.
void vmEndsProcessDuringCreation(const jint* exitCode);
