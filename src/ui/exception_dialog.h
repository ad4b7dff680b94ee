// The dialog for an exception that escaped main.
#pragma once
#include <jni.h>

struct Launcher;

// True when the user chose "Stop".
bool showJavaExceptionDialog(Launcher& launcher, jthrowable throwable, JNIEnv* env);
