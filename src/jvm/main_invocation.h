// Runs the main class on the JVM thread; Java strings and string arrays from ANSI texts.
#pragma once
#include <jni.h>

#include <string>
#include <vector>

struct Launcher;

// ANSI text -> UTF-16 -> new String(char[]); null (exception possibly pending) on failure.
jstring newJavaString(JNIEnv* env, const std::string& text);
// A String[] of the texts in order; null when any element could not be made.
jobjectArray buildArgumentArray(JNIEnv* env, const std::vector<std::string>& texts);
// System.exit(-1); returns only when the call itself failed.
void callSystemExit(Launcher& launcher, JNIEnv* env);
// Finds the main class, calls main with the arguments, handles an escaped exception and leaves
// the VM. True when main was called and the thread detached cleanly.
bool invokeMainClass(Launcher& launcher);
