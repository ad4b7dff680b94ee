#include "single_instance/single_instance.h"

#include <cstring>
#include <memory>

#include "app/launcher.h"
#include "config/config_file.h"
#include "jvm/main_invocation.h"

namespace {

const wchar_t kApplicationSection[] = L"Application";

// A second instance holds the request lock and a handle to the running instance from posting
// its request until the reply has come or the running instance has ended.
struct PendingRequest {
    UniqueHeldMutex lock;
    UniqueHandle primaryProcess;
};
PendingRequest pendingRequest;

SingleInstanceBlock* blockOf(const Launcher& launcher) {
    return static_cast<SingleInstanceBlock*>(launcher.sharedBlock.get());
}

HANDLE openPrimaryProcess(const SingleInstanceBlock& block) {
    if (block.primaryProcessId == 0) return nullptr;
    return OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, block.primaryProcessId);
}

bool hasEnded(HANDLE process) { return process && WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

// Second instances write the one argument area in turn; null when the lock cannot be made.
UniqueHeldMutex acquireRequestLock(const std::string& channel) {
    UniqueHandle mutex(CreateMutexA(nullptr, FALSE, (channel + "_upr_lock").c_str()));
    if (!mutex) return UniqueHeldMutex();
    DWORD result = WaitForSingleObject(mutex.get(), INFINITE);
    // An abandoned lock was left by a second instance that died holding it; the area is ours now.
    if (result != WAIT_OBJECT_0 && result != WAIT_ABANDONED) return UniqueHeldMutex();
    return UniqueHeldMutex(mutex.release());
}

bool setUpFirstInstance(Launcher& launcher, const std::string& channel) {
    SingleInstanceBlock* block = blockOf(launcher);
    launcher.startEvent.reset(CreateEventA(nullptr, TRUE, FALSE, (channel + "_upr_evt").c_str()));
    // Without the event nothing would keep workers away from a VM that does not exist yet.
    if (!launcher.startEvent) return false;
    block->messageId = RegisterWindowMessageA(channel.c_str());
    if (block->messageId == 0) return false;
    block->primaryProcessId = GetCurrentProcessId();
    launcher.listenerThread.reset(
        CreateThread(nullptr, 0, listenForRequests, &launcher, 0, &block->listenerThreadId));
    return launcher.listenerThread.valid();
}

bool forwardRequest(Launcher& launcher, const std::string& channel) {
    char area[kArgumentAreaSize];
    if (!writeArgumentArea(launcher.arguments, area)) return false;
    SingleInstanceBlock* block = blockOf(launcher);

    // The reply is posted to this thread, which needs a message queue before it asks.
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);

    // Opened before the wait, so that its exit code stays readable if it ends meanwhile; the
    // holder of the lock lets go when the running instance ends, and then nothing is to be sent.
    UniqueHandle primary(openPrimaryProcess(*block));
    UniqueHeldMutex lock = acquireRequestLock(channel);
    if (!primary) primary.reset(openPrimaryProcess(*block));
    if (!hasEnded(primary.get())) {
        std::memcpy(block->argumentArea, area, kArgumentAreaSize);
        // A zero id is a running instance still in its set-up; some systems accept a post to it.
        DWORD listener = block->listenerThreadId;
        if (listener == 0 || !PostThreadMessageA(listener, block->messageId, GetCurrentThreadId(), 0)) return false;
    }
    pendingRequest.lock = std::move(lock);
    pendingRequest.primaryProcess = std::move(primary);
    return true;
}

void postReply(const ForwardRequest& request, UINT messageId, jint result) {
    PostThreadMessageA(request.requesterThreadId, messageId, static_cast<WPARAM>(result), 0);
}

// Calls secondaryMain of the main class; a pending exception is left for the caller.
void callSecondaryMain(const ForwardRequest& request, JNIEnv* env, UINT messageId,
                       const std::vector<std::string>& arguments) {
    jclass mainClass = env->FindClass(request.launcher.mainClass.c_str());
    if (!mainClass) return;
    jmethodID method = env->GetStaticMethodID(mainClass, "secondaryMain", "([Ljava/lang/String;)V");
    if (env->ExceptionCheck()) env->ExceptionClear();
    bool returnsInt = false;
    if (!method) {
        method = env->GetStaticMethodID(mainClass, "secondaryMain", "([Ljava/lang/String;)I");
        if (!method) return;
        returnsInt = true;
    }
    jobjectArray array = buildArgumentArray(env, arguments);
    if (!array) return;
    if (returnsInt) {
        jint result = env->CallStaticIntMethod(mainClass, method, array);
        postReply(request, messageId, result);
    } else {
        // The second instance is released before the method runs.
        postReply(request, messageId, 0);
        env->CallStaticVoidMethod(mainClass, method, array);
    }
}

}  // namespace

std::string channelName(const std::string& modulePath) {
    std::string name = modulePath;
    for (char& c : name)
        if (c == '\\') c = '_';
    return name;
}

bool writeArgumentArea(const std::vector<std::string>& arguments, char* area) {
    std::size_t total = 0;
    for (const std::string& argument : arguments) total += argument.size() + 1;
    if (total + 1 > kArgumentAreaSize) return false;
    std::memset(area, 0, kArgumentAreaSize);
    char* position = area;
    for (const std::string& argument : arguments) {
        std::memcpy(position, argument.data(), argument.size());
        position += argument.size() + 1;
    }
    return true;
}

std::vector<std::string> readArgumentArea(const char* area) {
    std::vector<std::string> arguments;
    // A start without arguments leaves the area all zero: that is no argument, not one empty one.
    if (area[0] == 0 && area[1] == 0) return arguments;
    std::string current;
    for (std::size_t i = 0; i + 1 < kArgumentAreaSize; ++i) {
        if (area[i] != 0) {
            current += area[i];
            continue;
        }
        arguments.push_back(current);
        current.clear();
        if (area[i + 1] == 0) break;
    }
    return arguments;
}

bool setupSingleInstance(Launcher& launcher) {
    std::string configPath;
    if (!getConfigPath(launcher, configPath)) return false;
    LayeredConfigFile config(configPath);
    if (equalsExact(config.getValue(kApplicationSection, L"Application Type"), "service")) return true;
    if (!equalsExact(config.getValue(kApplicationSection, L"Single Instance"), "yes")) return true;
    launcher.singleInstance = true;

    std::string modulePath;
    if (!getModulePath(modulePath)) return false;
    std::string channel = channelName(modulePath);

    SetLastError(ERROR_SUCCESS);
    launcher.mappingHandle.reset(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                    sizeof(SingleInstanceBlock), channel.c_str()));
    DWORD error = GetLastError();
    if (!launcher.mappingHandle) {
        launcher.singleInstance = false;
        return true;
    }
    launcher.isFirstInstance = error == ERROR_SUCCESS;
    launcher.sharedBlock.reset(MapViewOfFile(launcher.mappingHandle.get(), FILE_MAP_WRITE, 0, 0, 0));
    if (!launcher.sharedBlock) {
        launcher.singleInstance = false;
        return true;
    }

    if (launcher.isFirstInstance) {
        if (!setUpFirstInstance(launcher, channel)) launcher.singleInstance = false;
        return true;
    }
    return forwardRequest(launcher, channel);
}

DWORD WINAPI listenForRequests(void* parameter) {
    Launcher& launcher = *static_cast<Launcher*>(parameter);
    const UINT messageId = blockOf(launcher)->messageId;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message != messageId) continue;
        std::unique_ptr<ForwardRequest> request(new ForwardRequest{static_cast<DWORD>(message.wParam), launcher});
        UniqueHandle worker(CreateThread(nullptr, 0, handleRequest, request.get(), 0, nullptr));
        if (worker) request.release();
    }
    return 0;
}

DWORD WINAPI handleRequest(void* parameter) {
    std::unique_ptr<ForwardRequest> request(static_cast<ForwardRequest*>(parameter));
    Launcher& launcher = request->launcher;
    // Copied at once: the next second instance may write the area as soon as this one is answered.
    const SingleInstanceBlock* block = blockOf(launcher);
    const UINT messageId = block->messageId;
    std::vector<std::string> arguments = readArgumentArea(block->argumentArea);

    WaitForSingleObject(launcher.startEvent.get(), INFINITE);
    JavaVM* vm = launcher.javaVm;
    JNIEnv* env = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return 0;
    callSecondaryMain(*request, env, messageId, arguments);
    if (env->ExceptionCheck()) env->ExceptionDescribe();
    // IBM runtimes keep the thread attached, as they do the main thread.
    if (!launcher.ibmAllowed && !launcher.ibmFavored) vm->DetachCurrentThread();
    return 0;
}

int waitForReply(Launcher& launcher) {
    UniqueHeldMutex lock = std::move(pendingRequest.lock);
    UniqueHandle process = std::move(pendingRequest.primaryProcess);
    if (!process) return 0;
    const UINT messageId = blockOf(launcher)->messageId;
    HANDLE handle = process.get();
    for (;;) {
        // Looked at before the queue: a reply posted before the end is then already there.
        bool ended = WaitForSingleObject(handle, 0) != WAIT_TIMEOUT;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            if (message.message == messageId) return static_cast<int>(message.wParam);
        if (ended) {
            DWORD exitCode = 0;
            return GetExitCodeProcess(handle, &exitCode) ? static_cast<int>(exitCode) : 0;
        }
        MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT);
    }
}

void shutdownSingleInstance(Launcher& launcher) {
    pendingRequest.lock.reset();
    pendingRequest.primaryProcess.reset();
    if (launcher.singleInstance) {
        if (launcher.isFirstInstance && launcher.listenerThread) {
            stopThread(launcher.listenerThread.get(), blockOf(launcher)->listenerThreadId);
            launcher.listenerThread.reset();
        }
        launcher.sharedBlock.reset();
        launcher.mappingHandle.reset();
    }
    launcher.startEvent.reset();
}

void releaseSingleInstance(Launcher& launcher) {
    shutdownSingleInstance(launcher);
    launcher.singleInstance = false;
    launcher.isFirstInstance = false;
}
