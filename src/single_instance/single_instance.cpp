#include "single_instance/single_instance.h"

#include "app/util/system_libraries.h"
#include "app/util/text.h"
#include "app/util/threads.h"

namespace {

SingleInstanceBlock* blockOf(const SingleInstanceChannel& channel) {
    return static_cast<SingleInstanceBlock*>(channel.sharedBlock.get());
}

// This start runs on its own: nothing of the channel is kept.
void switchOff(SingleInstanceChannel& channel) {
    channel.singleInstance = false;
    channel.isFirstInstance = false;
    channel.sharedBlock.reset();
    channel.mappingHandle.reset();
    channel.startEvent.reset();
}

bool setUpFirstInstance(SingleInstanceChannel& channel) {
    SingleInstanceBlock* block = blockOf(channel);
    // Unnamed: no other process can let workers into a VM that does not exist yet.
    channel.startEvent.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!channel.startEvent) return false;
    block->messageId = channel.channelMessage;
    block->primaryProcessId = GetCurrentProcessId();
    // Requests run Java code that may show windows beside the VM's own threads.
    loadSystemLibraries(kDisplayLibraries);
    channel.listener = ListenerContext{block, channel.channelMessage, channel.startEvent.get(), &channel.target};
    // The listener publishes its id itself, once it has a message queue.
    channel.listenerThread.reset(
        CreateThread(nullptr, 0, listenForRequests, &channel.listener, 0, &channel.listenerThreadId));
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

    ChannelSecurity security;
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
    // The message id is this process's own: registered by name, never taken from the block.
    channel.channelMessage = RegisterWindowMessageA(name.c_str());
    if (!channel.sharedBlock || channel.channelMessage == 0) {
        switchOff(channel);
        return true;
    }

    if (channel.isFirstInstance) {
        if (!setUpFirstInstance(channel)) switchOff(channel);
        return true;
    }
    switch (forwardRequest(arguments, *blockOf(channel), channel.channelMessage, name, security, channel.pending)) {
    case Forwarding::Sent: return true;
    case Forwarding::Failed: return false;
    case Forwarding::NotOurs: break;
    }
    switchOff(channel);
    return true;
}

int waitForReply(SingleInstanceChannel& channel) { return waitForReply(channel.pending, channel.channelMessage); }

void shutdownSingleInstance(SingleInstanceChannel& channel) {
    channel.pending.lock.reset();
    channel.pending.primaryProcess.reset();
    if (channel.singleInstance) {
        if (channel.isFirstInstance && channel.listenerThread) {
            stopThread(channel.listenerThread.get(), channel.listenerThreadId);
            channel.listenerThread.reset();
        }
        channel.sharedBlock.reset();
        channel.mappingHandle.reset();
    }
    channel.startEvent.reset();
}

void releaseSingleInstance(SingleInstanceChannel& channel) {
    shutdownSingleInstance(channel);
    channel.singleInstance = false;
    channel.isFirstInstance = false;
}
