#include "jvm/stack_trace.h"

#include <memory>

#include "app/util/text.h"
#include "jvm/java_strings.h"

namespace {

// Describes an exception left by the last call, so the next call starts clean.
void describePending(JNIEnv* env) {
    if (env->ExceptionOccurred()) env->ExceptionDescribe();
}

}  // namespace

std::string stackTraceText(JNIEnv* env, jthrowable throwable) {
    std::string text;
    jobject byteStream = newJavaObject(env, "java/io/ByteArrayOutputStream", "()V");
    if (!byteStream) return text;
    jobject printStream = newJavaObject(env, "java/io/PrintStream", "(Ljava/io/OutputStream;)V", byteStream);
    if (!printStream) return text;

    jclass throwableClass = env->GetObjectClass(throwable);
    if (!throwableClass) return text;
    jmethodID printStackTrace = env->GetMethodID(throwableClass, "printStackTrace", "(Ljava/io/PrintStream;)V");
    if (!printStackTrace) return text;
    env->CallVoidMethod(throwable, printStackTrace, printStream);
    describePending(env);

    jclass byteStreamType = env->GetObjectClass(byteStream);
    if (!byteStreamType) return text;
    jmethodID toString = env->GetMethodID(byteStreamType, "toString", "()Ljava/lang/String;");
    if (!toString) return text;
    jobject result = env->CallObjectMethod(byteStream, toString);
    describePending(env);
    if (!result) return text;

    // Taken as UTF-16 (the VM's UTF-8 form differs for characters beyond U+FFFF); the text is only
    // shown, so a legacy code page may show look-alikes for what it lacks.
    jstring string = static_cast<jstring>(result);
    jsize length = env->GetStringLength(string);
    std::unique_ptr<jchar[]> chars(new jchar[length > 0 ? length : 1]);
    env->GetStringRegion(string, 0, length, chars.get());
    describePending(env);
    return narrowText(reinterpret_cast<const wchar_t*>(chars.get()), static_cast<size_t>(length > 0 ? length : 0));
}
