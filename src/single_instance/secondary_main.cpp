#include "single_instance/secondary_main.h"

#include <memory>

#include "jvm/java_strings.h"
#include "jvm/jvm_loader.h"
#include "single_instance/request_listener.h"

bool callSecondaryMain(JNIEnv* env, jclass type, const std::vector<std::string>& arguments,
                       void (*answer)(void* context, jint result), void* context) {
    if (!type) return false;
    jmethodID method = env->GetStaticMethodID(type, "secondaryMain", "([Ljava/lang/String;)V");
    if (env->ExceptionCheck()) env->ExceptionClear();
    bool returnsInt = false;
    if (!method) {
        method = env->GetStaticMethodID(type, "secondaryMain", "([Ljava/lang/String;)I");
        if (!method) return false;
        returnsInt = true;
    }
    jobjectArray array = buildArgumentArray(env, arguments);
    if (!array) return false;
    if (returnsInt) {
        jint result = env->CallStaticIntMethod(type, method, array);
        answer(context, result);
    } else {
        // The second instance is released before the method runs.
        answer(context, 0);
        env->CallStaticVoidMethod(type, method, array);
    }
    return true;
}

namespace {

void answerRequest(void* request, jint result) { postReply(*static_cast<const ForwardRequest*>(request), result); }

}  // namespace

DWORD WINAPI handleRequest(void* parameter) {
    std::unique_ptr<ForwardRequest> request(static_cast<ForwardRequest*>(parameter));
    const SecondaryMainTarget& target = request->target;
    // Set just before main is called, when the VM exists.
    WaitForSingleObject(request->startEvent, INFINITE);
    JavaVM* vm = target.vm ? target.vm->javaVm : nullptr;
    JNIEnv* env = nullptr;
    if (!vm || vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        postReply(*request, kRequestRefused);
        return 0;
    }
    if (!callSecondaryMain(env, target.vm->mainClass, request->arguments, answerRequest, request.get()))
        postReply(*request, kRequestRefused);
    if (env->ExceptionCheck()) env->ExceptionDescribe();
    // IBM runtimes keep the thread attached, as they do the main thread.
    if (!target.staysInVm) vm->DetachCurrentThread();
    return 0;
}
