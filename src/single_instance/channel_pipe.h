// The channel's named pipe: its name for this user and session, the ends of a connection, and the
// messages on it (a second start's request, one 32-bit answer), each waited for within a limit.
#pragma once
#include <windows.h>

#include <string>

#include "app/util/owned_resource.h"
#include "single_instance/channel_security.h"

// The answer of a running instance that cannot serve a request: no secondaryMain, too many
// waiting requests, or no way into its VM.
constexpr int kRequestRefused = -1;

// Pipe names are seen by every session: the name holds the session and a hash of the user and of
// the channel, so that each user's start in each session has a channel of its own, and a module
// path of any length gives a name the system accepts.
std::string pipeName(const std::string& channel, DWORD sessionId, PSID user);
// The pipe of the channel for this process's user and session.
std::string pipeNameFor(const std::string& channel, const ChannelSecurity& security);

// A new instance of the pipe for the running instance, which later starts can connect to at once;
// invalid on failure. first: fails where the system tells that the pipe exists already.
UniqueFile makePipeInstance(const std::string& name, SECURITY_ATTRIBUTES* attributes, bool first);
// A second start's end of a connection; invalid with the system's error code in error.
UniqueFile openPipe(const std::string& name, DWORD& error);

enum class PipeIo { Done, Failed, Interrupted };
// Waits for a start to connect to an instance of the pipe (Done also when it has gone again:
// reading then fails). Interrupted when interrupt (may be null) is signalled or timeoutMs pass
// first; the wait is then cancelled.
PipeIo awaitConnection(HANDLE pipe, HANDLE interrupt, DWORD timeoutMs);
// One whole message of at most size bytes. Interrupted when interrupt (may be null) is signalled
// or timeoutMs pass first; the operation is then cancelled.
PipeIo readMessage(HANDLE pipe, void* buffer, DWORD size, DWORD& received, HANDLE interrupt, DWORD timeoutMs);
PipeIo writeMessage(HANDLE pipe, const void* data, DWORD size, HANDLE interrupt, DWORD timeoutMs);

// The running instance's answer to the request on connection.
void writeAnswer(HANDLE connection, int answer);
