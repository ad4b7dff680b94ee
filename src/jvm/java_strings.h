// Java strings, string arrays and objects made through JNI.
#pragma once
#include <jni.h>

#include <string>
#include <vector>

// A text of the process's code page, through UTF-16; null (exception possibly pending) on failure.
jstring newJavaString(JNIEnv* env, const std::string& text);
// A String[] of the texts in order; null when any element could not be made.
jobjectArray buildArgumentArray(JNIEnv* env, const std::vector<std::string>& texts);
// new className(arguments...) through the constructor of that signature; null when any step fails.
jobject newJavaObject(JNIEnv* env, const char* className, const char* signature, ...);
