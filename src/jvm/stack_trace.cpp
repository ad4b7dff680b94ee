#include "jvm/stack_trace.h"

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

    // Shown as it comes: the VM's UTF-8 bytes are taken as ANSI text.
    jstring string = static_cast<jstring>(result);
    const char* bytes = env->GetStringUTFChars(string, nullptr);
    if (bytes) {
        text = bytes;
        env->ReleaseStringUTFChars(string, bytes);
    }
    return text;
}
