#include "jvm/java_strings.h"

#include <windows.h>

#include <cstdarg>

jstring newJavaString(JNIEnv* env, const std::string& text) {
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
        env->DeleteLocalRef(text);
    }
    return array;
}

jobject newJavaObject(JNIEnv* env, const char* className, const char* signature, ...) {
    jclass type = env->FindClass(className);
    if (!type) return nullptr;
    jmethodID constructor = env->GetMethodID(type, "<init>", signature);
    if (!constructor) return nullptr;
    va_list arguments;
    va_start(arguments, signature);
    jobject object = env->NewObjectV(type, constructor, arguments);
    va_end(arguments);
    return object;
}
