// The text of a Java exception's stack trace.
#pragma once
#include <jni.h>

#include <string>

// What printStackTrace prints for the throwable (the VM's UTF-8 bytes); empty when it cannot be built.
std::string stackTraceText(JNIEnv* env, jthrowable throwable);
