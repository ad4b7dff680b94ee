#include "single_instance/channel_pipe.h"

#include <cstdint>
#include <cstring>

namespace {

// A message is written at once into the pipe's buffer; a peer that takes longer than this to
// take part is not served.
constexpr DWORD kAnswerWriteMs = 5000;
constexpr DWORD kBufferSize = 4096;

// 64-bit FNV-1a, continued from hash.
std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// Writes value as digits lower-case hexadecimal digits; returns the end.
char* putHex(char* out, std::uint64_t value, int digits) {
    for (int i = digits - 1; i >= 0; --i, value >>= 4) out[i] = "0123456789abcdef"[value & 15];
    return out + digits;
}

// Waits for an overlapped operation started on pipe (started: what the call returned).
PipeIo finish(HANDLE pipe, OVERLAPPED& overlapped, BOOL started, DWORD& bytes, HANDLE interrupt, DWORD timeoutMs) {
    if (!started && GetLastError() != ERROR_IO_PENDING) return PipeIo::Failed;
    HANDLE handles[] = {overlapped.hEvent, interrupt};
    DWORD woken = WaitForMultipleObjects(interrupt ? 2 : 1, handles, FALSE, timeoutMs);
    if (woken != WAIT_OBJECT_0) CancelIoEx(pipe, &overlapped);
    // Waited for in any case: the system writes into overlapped until the operation has ended. One
    // that completed before the cancellation took effect counts.
    if (GetOverlappedResult(pipe, &overlapped, &bytes, TRUE)) return PipeIo::Done;
    return woken == WAIT_OBJECT_0 ? PipeIo::Failed : PipeIo::Interrupted;
}

// Reads or writes one message on pipe and waits for the end; bytes: how many went across.
PipeIo transfer(HANDLE pipe, void* buffer, DWORD size, bool write, DWORD& bytes, HANDLE interrupt, DWORD timeoutMs) {
    UniqueHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!event) return PipeIo::Failed;
    OVERLAPPED overlapped = {};
    overlapped.hEvent = event.get();
    bytes = 0;
    BOOL started = write ? WriteFile(pipe, buffer, size, nullptr, &overlapped)
                         : ReadFile(pipe, buffer, size, nullptr, &overlapped);
    return finish(pipe, overlapped, started, bytes, interrupt, timeoutMs);
}

}  // namespace

std::string pipeName(const std::string& channel, DWORD sessionId, PSID user) {
    static const char kPrefix[] = "\\\\.\\pipe\\lxlauncher-";
    char name[sizeof kPrefix + 8 + 1 + 16];
    char* end = putHex(name + sizeof kPrefix - 1, sessionId, 8);
    *end++ = '-';
    end = putHex(end, fnv1a(channel.data(), channel.size(), fnv1a(user, GetLengthSid(user))), 16);
    std::memcpy(name, kPrefix, sizeof kPrefix - 1);
    return std::string(name, end);
}

std::string pipeNameFor(const std::string& channel, const ChannelSecurity& security) {
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return pipeName(channel, session, security.user());
}

UniqueFile makePipeInstance(const std::string& name, SECURITY_ATTRIBUTES* attributes, bool first) {
    DWORD openMode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
    DWORD pipeMode = PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS;
    return UniqueFile(CreateNamedPipeA(name.c_str(), openMode, pipeMode, PIPE_UNLIMITED_INSTANCES, kBufferSize,
                                       kBufferSize, 0, attributes));
}

UniqueFile openPipe(const std::string& name, DWORD& error) {
    // Identification only: the other end may learn who asks, but cannot act as this process.
    UniqueFile pipe(CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
    error = pipe ? ERROR_SUCCESS : GetLastError();
    DWORD mode = PIPE_READMODE_MESSAGE;
    if (pipe && !SetNamedPipeHandleState(pipe.get(), &mode, nullptr, nullptr)) {
        error = GetLastError();
        pipe.reset();
    }
    return pipe;
}

PipeIo awaitConnection(HANDLE pipe, HANDLE interrupt, DWORD timeoutMs) {
    UniqueHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!event) return PipeIo::Failed;
    OVERLAPPED overlapped = {};
    overlapped.hEvent = event.get();
    // Connected before the call, or connected and gone again: either way a start came.
    if (ConnectNamedPipe(pipe, &overlapped)) return PipeIo::Done;
    DWORD error = GetLastError();
    if (error == ERROR_PIPE_CONNECTED || error == ERROR_NO_DATA) return PipeIo::Done;
    DWORD ignored = 0;
    return finish(pipe, overlapped, FALSE, ignored, interrupt, timeoutMs);
}

PipeIo readMessage(HANDLE pipe, void* buffer, DWORD size, DWORD& received, HANDLE interrupt, DWORD timeoutMs) {
    return transfer(pipe, buffer, size, false, received, interrupt, timeoutMs);
}

PipeIo writeMessage(HANDLE pipe, const void* data, DWORD size, HANDLE interrupt, DWORD timeoutMs) {
    DWORD written = 0;
    PipeIo io = transfer(pipe, const_cast<void*>(data), size, true, written, interrupt, timeoutMs);
    return io == PipeIo::Done && written != size ? PipeIo::Failed : io;
}

void writeAnswer(HANDLE connection, int answer) {
    // Little-endian, as on every Windows target.
    std::int32_t value = answer;
    writeMessage(connection, &value, sizeof value, nullptr, kAnswerWriteMs);
}
