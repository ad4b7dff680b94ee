#include "single_instance/secondary_main.h"

#include "jvm/java_strings.h"
#include "jvm/jvm_loader.h"
#include "single_instance/channel_pipe.h"
#include "single_instance/request_queue.h"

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

void answerFromJava(void* request, jint result) { answerRequest(*static_cast<ForwardRequest*>(request), result); }

}  // namespace

void serveRequest(ForwardRequest& request, const SecondaryMainTarget& target, HANDLE startEvent, HANDLE closing) {
    // Set just before main is called, when the VM exists.
    HANDLE handles[] = {closing, startEvent};
    bool mainRuns = WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1;
    JavaVM* vm = mainRuns && target.vm ? target.vm->javaVm : nullptr;
    JNIEnv* env = nullptr;
    if (!vm || vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        answerRequest(request, kRequestRefused);
        return;
    }
    if (!callSecondaryMain(env, target.vm->mainClass, request.arguments, answerFromJava, &request))
        answerRequest(request, kRequestRefused);
    if (env->ExceptionCheck()) env->ExceptionDescribe();
    // IBM runtimes keep the thread attached, as they do the main thread.
    if (!target.staysInVm) vm->DetachCurrentThread();
}
