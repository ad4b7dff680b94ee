#include "single_instance/request_forwarding.h"

#include <cstring>

#include "messages/error_reporter.h"

namespace {

HANDLE openPrimaryProcess(const SingleInstanceBlock& block) {
    if (block.primaryProcessId == 0) return nullptr;
    return OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, block.primaryProcessId);
}

bool hasEnded(HANDLE process) { return process && WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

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

}  // namespace

Forwarding forwardRequest(const std::vector<std::string>& arguments, SingleInstanceBlock& block, UINT channelMessage,
                          const std::string& channel, ChannelSecurity& security, PendingRequest& pending) {
    char area[kArgumentAreaSize];
    // Arguments are never cut: a letter outside English takes two to four bytes in UTF-8.
    if (!writeArgumentArea(arguments, area)) {
        std::size_t bytes = 1;
        for (const std::string& argument : arguments) bytes += argument.size() + 1;
        showErrorFormatted(loadString(IDS_ARGUMENTS_TOO_LONG).c_str(), static_cast<int>(bytes),
                           static_cast<int>(kArgumentAreaSize));
        return Forwarding::Failed;
    }

    // The reply is posted to this thread, which needs a message queue before it asks.
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);

    // Opened before the wait, so that its exit code stays readable if it ends meanwhile.
    UniqueHandle primary(openPrimaryProcess(block));
    UniqueHeldMutex lock;
    Forwarding locked = acquireRequestLock(channel, security, primary.get(), lock);
    if (locked != Forwarding::Sent) return locked;
    if (!primary) primary.reset(openPrimaryProcess(block));
    if (lock && !hasEnded(primary.get())) {
        std::memcpy(block.argumentArea, area, kArgumentAreaSize);
        // A zero id is a running instance still in its set-up; some systems accept a post to it.
        DWORD listener = block.listenerThreadId;
        if (listener == 0 || !PostThreadMessageA(listener, channelMessage, GetCurrentThreadId(), 0))
            return Forwarding::Failed;
    }
    pending.lock = std::move(lock);
    pending.primaryProcess = std::move(primary);
    return Forwarding::Sent;
}

int waitForReply(PendingRequest& pending, UINT channelMessage) {
    UniqueHeldMutex lock = std::move(pending.lock);
    UniqueHandle process = std::move(pending.primaryProcess);
    if (!process) return 0;
    HANDLE handle = process.get();
    for (;;) {
        // Looked at before the queue: a reply posted before the end is then already there.
        bool ended = WaitForSingleObject(handle, 0) != WAIT_TIMEOUT;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            if (message.message == channelMessage) return static_cast<int>(message.wParam);
        if (ended) {
            DWORD exitCode = 0;
            return GetExitCodeProcess(handle, &exitCode) ? static_cast<int>(exitCode) : 0;
        }
        MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT);
    }
}
