#include "single_instance/single_instance.h"

#include <aclapi.h>

#include <cstring>
#include <memory>

#include "app/launcher.h"
#include "app/system_libraries.h"
#include "app/text.h"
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

// This start runs on its own: nothing of the channel is kept.
void switchOff(Launcher& launcher) {
    launcher.singleInstance = false;
    launcher.isFirstInstance = false;
    launcher.sharedBlock.reset();
    launcher.mappingHandle.reset();
    launcher.startEvent.reset();
}

enum class Forwarding { Sent, Failed, NotOurs };

// Second instances write the one argument area in turn. The lock is waited for together with the
// running instance, so a holder that never lets go keeps nobody once that instance has ended;
// without a running instance to watch, only a free lock is taken.
Forwarding acquireRequestLock(const std::string& channel, ChannelSecurity& security, HANDLE primary,
                              UniqueHeldMutex& held) {
    SetLastError(ERROR_SUCCESS);
    UniqueHandle mutex(CreateMutexA(security.attributes(), FALSE, (channel + "_upr_lock").c_str()));
    DWORD error = GetLastError();
    if (!mutex) return Forwarding::NotOurs;
    if (error == ERROR_ALREADY_EXISTS && !security.owns(mutex.get())) return Forwarding::NotOurs;
    HANDLE objects[] = {mutex.get(), primary};
    DWORD result = WaitForMultipleObjects(primary ? 2 : 1, objects, FALSE, primary ? INFINITE : 0);
    // An abandoned lock was left by a second instance that died holding it; the area is ours now.
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED_0) {
        held.reset(mutex.release());
        return Forwarding::Sent;
    }
    return primary && result == WAIT_OBJECT_0 + 1 ? Forwarding::Sent : Forwarding::Failed;
}

bool setUpFirstInstance(Launcher& launcher) {
    SingleInstanceBlock* block = blockOf(launcher);
    // Unnamed: no other process can let workers into a VM that does not exist yet.
    launcher.startEvent.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!launcher.startEvent) return false;
    block->messageId = launcher.channelMessage;
    block->primaryProcessId = GetCurrentProcessId();
    // Requests run Java code that may show windows beside the VM's own threads.
    loadSystemLibraries(kDisplayLibraries);
    // The listener publishes its id itself, once it has a message queue.
    launcher.listenerThread.reset(
        CreateThread(nullptr, 0, listenForRequests, &launcher, 0, &launcher.listenerThreadId));
    return launcher.listenerThread.valid();
}

Forwarding forwardRequest(Launcher& launcher, const std::string& channel, ChannelSecurity& security) {
    char area[kArgumentAreaSize];
    if (!writeArgumentArea(launcher.arguments, area)) return Forwarding::Failed;
    SingleInstanceBlock* block = blockOf(launcher);

    // The reply is posted to this thread, which needs a message queue before it asks.
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);

    // Opened before the wait, so that its exit code stays readable if it ends meanwhile.
    UniqueHandle primary(openPrimaryProcess(*block));
    UniqueHeldMutex lock;
    Forwarding locked = acquireRequestLock(channel, security, primary.get(), lock);
    if (locked != Forwarding::Sent) return locked;
    if (!primary) primary.reset(openPrimaryProcess(*block));
    if (lock && !hasEnded(primary.get())) {
        std::memcpy(block->argumentArea, area, kArgumentAreaSize);
        // A zero id is a running instance still in its set-up; some systems accept a post to it.
        DWORD listener = block->listenerThreadId;
        if (listener == 0 || !PostThreadMessageA(listener, launcher.channelMessage, GetCurrentThreadId(), 0))
            return Forwarding::Failed;
    }
    pendingRequest.lock = std::move(lock);
    pendingRequest.primaryProcess = std::move(primary);
    return Forwarding::Sent;
}

void postReply(const ForwardRequest& request, jint result) {
    PostThreadMessageA(request.requesterThreadId, request.launcher.channelMessage, static_cast<WPARAM>(result), 0);
}

// Calls secondaryMain of the main class; false when it was not called and nothing was answered.
// A pending exception is left for the caller.
bool callSecondaryMain(const ForwardRequest& request, JNIEnv* env) {
    jclass mainClass = env->FindClass(request.launcher.mainClass.c_str());
    if (!mainClass) return false;
    jmethodID method = env->GetStaticMethodID(mainClass, "secondaryMain", "([Ljava/lang/String;)V");
    if (env->ExceptionCheck()) env->ExceptionClear();
    bool returnsInt = false;
    if (!method) {
        method = env->GetStaticMethodID(mainClass, "secondaryMain", "([Ljava/lang/String;)I");
        if (!method) return false;
        returnsInt = true;
    }
    jobjectArray array = buildArgumentArray(env, request.arguments);
    if (!array) return false;
    if (returnsInt) {
        jint result = env->CallStaticIntMethod(mainClass, method, array);
        postReply(request, result);
    } else {
        // The second instance is released before the method runs.
        postReply(request, 0);
        env->CallStaticVoidMethod(mainClass, method, array);
    }
    return true;
}

// The listener's requests: at most kWorkerLimit served at a time, the rest waiting in turn.
class RequestQueue {
public:
    explicit RequestQueue(Launcher& launcher) : launcher_(launcher) {}
    ~RequestQueue() {
        // Requests never served are answered, so that their second instances end now.
        for (std::size_t i = 0; i < waiting_.size(); ++i) postReply(*waiting_[i], kRequestRefused);
    }
    RequestQueue(const RequestQueue&) = delete;
    RequestQueue& operator=(const RequestQueue&) = delete;

    void add(DWORD requesterThreadId) {
        std::unique_ptr<ForwardRequest> request(new ForwardRequest{requesterThreadId, launcher_, {}});
        if (waiting_.size() >= kWaitingRequestLimit) {
            postReply(*request, kRequestRefused);
            return;
        }
        // Copied at once: the next second instance may write the area as soon as this one is answered.
        request->arguments = readArgumentArea(blockOf(launcher_)->argumentArea);
        waiting_.push_back(std::move(request));
    }

    void startWaiting() {
        while (!waiting_.empty() && workerCount_ < kWorkerLimit) {
            ForwardRequest* request = waiting_.front().get();
            UniqueHandle worker(CreateThread(nullptr, 0, handleRequest, request, 0, nullptr));
            if (!worker) {
                // With no worker left to end and make room, the request is answered instead.
                if (workerCount_ > 0) return;
                postReply(*request, kRequestRefused);
            } else {
                waiting_.front().release();
                workers_[workerCount_++] = std::move(worker);
            }
            waiting_.erase(waiting_.begin());
        }
    }

    void workerEnded(std::size_t index) {
        workers_[index].reset();
        if (index != --workerCount_) workers_[index] = std::move(workers_[workerCount_]);
    }

    std::size_t workerHandles(HANDLE* handles) const {
        for (std::size_t i = 0; i < workerCount_; ++i) handles[i] = workers_[i].get();
        return workerCount_;
    }

private:
    Launcher& launcher_;
    std::vector<std::unique_ptr<ForwardRequest>> waiting_;
    UniqueHandle workers_[kWorkerLimit];
    std::size_t workerCount_ = 0;
};

}  // namespace

bool ChannelSecurity::make() {
    UniqueHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return false;
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size == 0) return false;
    user_.reset(new BYTE[size]());
    if (!GetTokenInformation(token.get(), TokenUser, user_.get(), size, &size)) return false;
    PSID sid = reinterpret_cast<TOKEN_USER*>(user_.get())->User.Sid;
    DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid);
    acl_.reset(new BYTE[aclSize]());
    PACL acl = reinterpret_cast<PACL>(acl_.get());
    if (!InitializeAcl(acl, aclSize, ACL_REVISION) ||
        !AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_ALL, sid) ||
        !InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorOwner(&descriptor_, sid, FALSE) ||
        !SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE))
        return false;
    attributes_ = SECURITY_ATTRIBUTES{sizeof(SECURITY_ATTRIBUTES), &descriptor_, FALSE};
    return true;
}

bool ChannelSecurity::owns(HANDLE object) const {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS)
        return false;
    bool own = owner && EqualSid(owner, reinterpret_cast<const TOKEN_USER*>(user_.get())->User.Sid);
    LocalFree(descriptor);
    return own;
}

std::string channelName(const std::string& modulePath) {
    std::string name = modulePath;
    for (char* p = &name[0]; *p; p = nextCharacter(p))
        if (*p == '\\') *p = '_';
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
        arguments.push_back(std::move(current));
        current.clear();
        if (area[i + 1] == 0) break;
    }
    return arguments;
}

bool setupSingleInstance(Launcher& launcher) {
    std::string configPath;
    if (!getConfigPath(launcher, configPath)) return false;
    LayeredConfigFile config(configPath, &launcher.configSections);
    if (equalsExact(config.getValue(kApplicationSection, L"Application Type"), "service")) return true;
    if (!equalsExact(config.getValue(kApplicationSection, L"Single Instance"), "yes")) return true;
    launcher.singleInstance = true;

    std::string modulePath;
    if (!getModulePath(modulePath)) return false;
    std::string channel = channelName(modulePath);

    ChannelSecurity security;
    if (!security.make()) {
        switchOff(launcher);
        return true;
    }
    SetLastError(ERROR_SUCCESS);
    launcher.mappingHandle.reset(CreateFileMappingA(INVALID_HANDLE_VALUE, security.attributes(), PAGE_READWRITE, 0,
                                                    sizeof(SingleInstanceBlock), channel.c_str()));
    DWORD error = GetLastError();
    // A mapping that another user made first is not the channel of this user's application.
    if (!launcher.mappingHandle || (error == ERROR_ALREADY_EXISTS && !security.owns(launcher.mappingHandle.get()))) {
        switchOff(launcher);
        return true;
    }
    launcher.isFirstInstance = error == ERROR_SUCCESS;
    launcher.sharedBlock.reset(MapViewOfFile(launcher.mappingHandle.get(), FILE_MAP_WRITE, 0, 0, 0));
    // The message id is this process's own: registered by name, never taken from the block.
    launcher.channelMessage = RegisterWindowMessageA(channel.c_str());
    if (!launcher.sharedBlock || launcher.channelMessage == 0) {
        switchOff(launcher);
        return true;
    }

    if (launcher.isFirstInstance) {
        if (!setUpFirstInstance(launcher)) switchOff(launcher);
        return true;
    }
    switch (forwardRequest(launcher, channel, security)) {
    case Forwarding::Sent: return true;
    case Forwarding::Failed: return false;
    case Forwarding::NotOurs: break;
    }
    switchOff(launcher);
    return true;
}

DWORD WINAPI listenForRequests(void* parameter) {
    Launcher& launcher = *static_cast<Launcher*>(parameter);
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    blockOf(launcher)->listenerThreadId = GetCurrentThreadId();
    RequestQueue queue(launcher);
    for (;;) {
        HANDLE workers[kWorkerLimit];
        DWORD count = static_cast<DWORD>(queue.workerHandles(workers));
        DWORD woken = MsgWaitForMultipleObjectsEx(count, workers, INFINITE, QS_ALLPOSTMESSAGE, MWMO_INPUTAVAILABLE);
        if (woken == WAIT_FAILED) return 0;  // nothing more can be waited for; later starts fail to post
        if (woken < WAIT_OBJECT_0 + count) queue.workerEnded(woken - WAIT_OBJECT_0);
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return 0;
            if (message.message == launcher.channelMessage) queue.add(static_cast<DWORD>(message.wParam));
        }
        queue.startWaiting();
    }
}

DWORD WINAPI handleRequest(void* parameter) {
    std::unique_ptr<ForwardRequest> request(static_cast<ForwardRequest*>(parameter));
    Launcher& launcher = request->launcher;
    // Set just before main is called, when the VM exists.
    WaitForSingleObject(launcher.startEvent.get(), INFINITE);
    JavaVM* vm = launcher.javaVm;
    JNIEnv* env = nullptr;
    if (!vm || vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        postReply(*request, kRequestRefused);
        return 0;
    }
    if (!callSecondaryMain(*request, env)) postReply(*request, kRequestRefused);
    if (env->ExceptionCheck()) env->ExceptionDescribe();
    // IBM runtimes keep the thread attached, as they do the main thread.
    if (!launcher.ibmAllowed && !launcher.ibmFavored) vm->DetachCurrentThread();
    return 0;
}

int waitForReply(Launcher& launcher) {
    UniqueHeldMutex lock = std::move(pendingRequest.lock);
    UniqueHandle process = std::move(pendingRequest.primaryProcess);
    if (!process) return 0;
    const UINT messageId = launcher.channelMessage;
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
            stopThread(launcher.listenerThread.get(), launcher.listenerThreadId);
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
