#include "single_instance/request_forwarding.h"

#include <cstdint>

#include "messages/error_reporter.h"
#include "single_instance/argument_area.h"
#include "single_instance/channel_pipe.h"

namespace {

// How long a second start waits for the running instance's channel. It is made right at start-up,
// so this is only a bound for a process that hangs on its way there.
constexpr DWORD kChannelReadyMs = 30000;
constexpr DWORD kPollMs = 10;
// How long a running instance that closed a connection unanswered may take to end.
constexpr DWORD kEndMs = 5000;

bool before(DWORD deadline) { return static_cast<LONG>(deadline - GetTickCount()) > 0; }

bool hasEnded(HANDLE process, DWORD waitMs) { return WaitForSingleObject(process, waitMs) != WAIT_TIMEOUT; }

// A connection to the pipe served by the process primaryId, else why there is none yet.
enum class Reach { Connected, NotYet, NotOurs, Failed };

Reach reachPrimary(const std::string& pipeName, const ChannelSecurity& security, DWORD primaryId,
                   UniqueFile& pipe, DWORD& error) {
    pipe = openPipe(pipeName, error);
    if (!pipe) {
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PIPE_BUSY) return Reach::NotYet;
        return error == ERROR_ACCESS_DENIED ? Reach::NotOurs : Reach::Failed;
    }
    // A pipe another user made first under this name.
    if (!security.owns(pipe.get())) return Reach::NotOurs;
    // Another process of this user may serve an instance of the pipe too: that is not the one asked.
    ULONG server = 0;
    if (GetNamedPipeServerProcessId(pipe.get(), &server) && server == primaryId) return Reach::Connected;
    pipe.reset();
    return Reach::NotYet;
}

}  // namespace

Forwarding forwardRequest(const std::vector<std::string>& arguments, const SingleInstanceBlock& block,
                          const std::string& pipeName, const ChannelSecurity& security, PendingRequest& pending) {
    char area[kArgumentAreaSize];
    // Arguments are never cut: a letter outside English takes two to four bytes in UTF-8.
    if (!writeArgumentArea(arguments, area)) {
        showErrorFormatted(loadString(IDS_ARGUMENTS_TOO_LONG).c_str(), static_cast<int>(argumentAreaBytes(arguments)),
                           static_cast<int>(kArgumentAreaSize));
        return Forwarding::Failed;
    }

    DWORD deadline = GetTickCount() + kChannelReadyMs;
    // The running instance names itself right after it made the block.
    DWORD primaryId = block.primaryProcessId;
    for (; primaryId == kPrimaryNotYetNamed; primaryId = block.primaryProcessId) {
        if (!before(deadline)) return Forwarding::Failed;
        Sleep(kPollMs);
    }
    if (primaryId == kChannelGivenUp) return Forwarding::RunsAlone;
    pending.primaryProcess.reset(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, primaryId));
    if (!pending.primaryProcess) return Forwarding::Sent;
    HANDLE primary = pending.primaryProcess.get();

    for (;;) {
        if (block.primaryProcessId != primaryId) return Forwarding::RunsAlone;
        UniqueFile pipe;
        DWORD error = ERROR_SUCCESS;
        switch (reachPrimary(pipeName, security, primaryId, pipe, error)) {
        case Reach::Connected:
            // Should the request not go through, the wait for the answer tells how the instance ended.
            writeMessage(pipe.get(), area, kArgumentAreaSize, primary, kChannelReadyMs);
            pending.pipe = std::move(pipe);
            return Forwarding::Sent;
        case Reach::NotOurs: return Forwarding::RunsAlone;
        case Reach::Failed: return Forwarding::Failed;
        case Reach::NotYet: break;
        }
        if (!before(deadline)) return Forwarding::Failed;
        // Busy: each instance serves a start already; one is free again at once.
        bool busy = error == ERROR_PIPE_BUSY;
        if (busy) WaitNamedPipeA(pipeName.c_str(), kPollMs);
        // An instance that has ended answers with its exit code.
        if (hasEnded(primary, busy ? 0 : kPollMs)) return Forwarding::Sent;
    }
}

int waitForReply(PendingRequest& pending) {
    UniqueFile pipe = std::move(pending.pipe);
    UniqueHandle process = std::move(pending.primaryProcess);
    if (!process) return 0;
    if (pipe) {
        // Only the running instance holds the other end of this connection.
        std::int32_t answer = 0;
        DWORD received = 0;
        PipeIo io = readMessage(pipe.get(), &answer, sizeof answer, received, process.get(), INFINITE);
        // An answer written just before the end is still in the pipe.
        if (io == PipeIo::Interrupted) io = readMessage(pipe.get(), &answer, sizeof answer, received, nullptr, 0);
        if (io == PipeIo::Done && received == sizeof answer) return answer;
    }
    // Ended, or closed the connection unanswered as it does when it stops: its exit code answers.
    DWORD exitCode = 0;
    if (!hasEnded(process.get(), kEndMs)) return kRequestRefused;
    return GetExitCodeProcess(process.get(), &exitCode) ? static_cast<int>(exitCode) : 0;
}
