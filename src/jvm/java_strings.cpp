#include "jvm/java_strings.h"

#include <windows.h>

#include <cstdarg>

#include "app/util/text.h"

// From UTF-16: the VM's own UTF-8 form (NewStringUTF) is not standard UTF-8, and a character beyond
// U+FFFF (an emoji) must arrive as one code point.
jstring newJavaString(JNIEnv* env, const std::string& text) {
    WideText chars = widenText(text);
    return env->NewString(reinterpret_cast<const jchar*>(chars.c_str()), static_cast<jsize>(chars.length));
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
