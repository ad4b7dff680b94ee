#include "single_instance/single_instance.h"

#include "app/util/system_libraries.h"
#include "app/util/text.h"

namespace {

SingleInstanceBlock* blockOf(const SingleInstanceChannel& channel) {
    return static_cast<SingleInstanceBlock*>(channel.sharedBlock.get());
}

// A first instance that runs on without its channel tells the second starts that wait for it.
void giveUpChannel(SingleInstanceChannel& channel) {
    if (channel.singleInstance && channel.isFirstInstance && channel.sharedBlock)
        blockOf(channel)->primaryProcessId = kChannelGivenUp;
}

// This start runs on its own: nothing of the channel is kept.
void switchOff(SingleInstanceChannel& channel) {
    giveUpChannel(channel);
    channel.singleInstance = false;
    channel.isFirstInstance = false;
    channel.listener.firstInstance.reset();
    channel.sharedBlock.reset();
    channel.mappingHandle.reset();
    channel.startEvent.reset();
    channel.stopEvent.reset();
}

bool setUpFirstInstance(SingleInstanceChannel& channel, const std::string& pipeName) {
    // Named first: a second start watches this process while it waits for the pipe.
    blockOf(channel)->primaryProcessId = GetCurrentProcessId();
    // Unnamed: no other process can let workers into a VM that does not exist yet, or stop the listener.
    channel.startEvent.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    channel.stopEvent.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    ListenerContext& listener = channel.listener;
    if (!channel.startEvent || !channel.stopEvent) return false;
    listener.firstInstance = makePipeInstance(pipeName, channel.security.attributes(), true);
    // Where the system lets an instance join a pipe someone else made first, its owner tells.
    if (!listener.firstInstance || !channel.security.owns(listener.firstInstance.get())) return false;
    listener.pipeName = pipeName;
    listener.security = &channel.security;
    listener.stopEvent = channel.stopEvent.get();
    listener.startEvent = channel.startEvent.get();
    listener.target = &channel.target;
    // Requests run Java code that may show windows beside the VM's own threads.
    loadSystemLibraries(kDisplayLibraries);
    channel.listenerThread.reset(CreateThread(nullptr, 0, listenForRequests, &channel.listener, 0, nullptr));
    return channel.listenerThread.valid();
}

}  // namespace

SingleInstanceChannel::~SingleInstanceChannel() { shutdownSingleInstance(*this); }

std::string channelName(const std::string& modulePath) {
    std::string name = modulePath;
    for (char* p = &name[0]; *p; p = nextCharacter(p))
        if (*p == '\\') *p = '_';
    return name;
}

bool setupSingleInstance(bool enabled, const std::string& modulePath, const std::vector<std::string>& arguments,
                         const SecondaryMainTarget& target, SingleInstanceChannel& channel) {
    if (!enabled) return true;
    channel.singleInstance = true;
    channel.target = target;
    std::string name = channelName(modulePath);

    ChannelSecurity& security = channel.security;
    if (!security.make()) {
        switchOff(channel);
        return true;
    }
    SetLastError(ERROR_SUCCESS);
    channel.mappingHandle.reset(CreateFileMappingA(INVALID_HANDLE_VALUE, security.attributes(), PAGE_READWRITE, 0,
                                                   sizeof(SingleInstanceBlock), name.c_str()));
    DWORD error = GetLastError();
    // A mapping that another user made first is not the channel of this user's application.
    if (!channel.mappingHandle || (error == ERROR_ALREADY_EXISTS && !security.owns(channel.mappingHandle.get()))) {
        switchOff(channel);
        return true;
    }
    channel.isFirstInstance = error == ERROR_SUCCESS;
    channel.sharedBlock.reset(MapViewOfFile(channel.mappingHandle.get(), FILE_MAP_WRITE, 0, 0, 0));
    if (!channel.sharedBlock) {
        switchOff(channel);
        return true;
    }

    std::string pipe = pipeNameFor(name, security);
    if (channel.isFirstInstance) {
        if (!setUpFirstInstance(channel, pipe)) switchOff(channel);
        return true;
    }
    switch (forwardRequest(arguments, *blockOf(channel), pipe, security, channel.pending)) {
    case Forwarding::Sent: return true;
    case Forwarding::Failed: return false;
    case Forwarding::RunsAlone: break;
    }
    switchOff(channel);
    return true;
}

int waitForReply(SingleInstanceChannel& channel) { return waitForReply(channel.pending); }

void shutdownSingleInstance(SingleInstanceChannel& channel) {
    channel.pending.pipe.reset();
    channel.pending.primaryProcess.reset();
    if (channel.singleInstance) {
        if (channel.isFirstInstance && channel.listenerThread) {
            SetEvent(channel.stopEvent.get());
            WaitForSingleObject(channel.listenerThread.get(), INFINITE);
            channel.listenerThread.reset();
        }
        channel.listener.firstInstance.reset();
        channel.sharedBlock.reset();
        channel.mappingHandle.reset();
    }
    channel.startEvent.reset();
    channel.stopEvent.reset();
}

void releaseSingleInstance(SingleInstanceChannel& channel) {
    giveUpChannel(channel);
    shutdownSingleInstance(channel);
    channel.singleInstance = false;
    channel.isFirstInstance = false;
}
