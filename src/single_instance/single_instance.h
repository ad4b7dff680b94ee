// Single-instance mode: a second start hands its arguments to the first one.
#pragma once
#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct Launcher;

constexpr std::size_t kArgumentAreaSize = 1040;

// The named shared block; the integers are little-endian, as on every Windows target.
struct SingleInstanceBlock {
    DWORD listenerThreadId;
    DWORD primaryProcessId;
    DWORD messageId;
    char argumentArea[kArgumentAreaSize];
};
static_assert(sizeof(SingleInstanceBlock) == 1052, "shared block layout");
static_assert(offsetof(SingleInstanceBlock, listenerThreadId) == 0, "shared block layout");
static_assert(offsetof(SingleInstanceBlock, primaryProcessId) == 4, "shared block layout");
static_assert(offsetof(SingleInstanceBlock, messageId) == 8, "shared block layout");
static_assert(offsetof(SingleInstanceBlock, argumentArea) == 12, "shared block layout");

// One request, owned by the worker thread that serves it; the arguments are copied from the
// shared block when the request arrives.
struct ForwardRequest {
    DWORD requesterThreadId;
    Launcher& launcher;
    std::vector<std::string> arguments;
};

// The answer of a running instance that cannot serve a request: no secondaryMain, too many
// waiting requests, or no way into its VM.
constexpr int kRequestRefused = -1;
// Requests served at the same time; later ones wait in turn, up to kWaitingRequestLimit of them.
constexpr std::size_t kWorkerLimit = 4;
constexpr std::size_t kWaitingRequestLimit = 256;

// The channel's objects belong to the current user, and only that user may open them.
class ChannelSecurity {
public:
    // False when the current user's identity cannot be read.
    bool make();
    SECURITY_ATTRIBUTES* attributes() { return &attributes_; }
    // The object's owner is the current user.
    bool owns(HANDLE object) const;

private:
    std::unique_ptr<BYTE[]> user_;
    std::unique_ptr<BYTE[]> acl_;
    SECURITY_DESCRIPTOR descriptor_ = {};
    SECURITY_ATTRIBUTES attributes_ = {};
};

// The module path with every backslash replaced by an underscore.
std::string channelName(const std::string& modulePath);

// Zero-terminated arguments, then one more zero; false when they need more than 1039 bytes.
bool writeArgumentArea(const std::vector<std::string>& arguments, char* area);
// The arguments up to the first two zero bytes in a row; an area that starts with them gives none.
std::vector<std::string> readArgumentArea(const char* area);

// False makes start-up fail; a second instance returns true with isFirstInstance false.
bool setupSingleInstance(Launcher& launcher);
// The second instance's exit code: the running instance's answer.
int waitForReply(Launcher& launcher);
// Tear-down: stops the listener, unmaps the block.
void shutdownSingleInstance(Launcher& launcher);
// Gives the channel up for a run that hosts no VM: the next start becomes a first instance.
void releaseSingleInstance(Launcher& launcher);

// Thread bodies: the first instance's listener (argument: the Launcher) and the workers, at most
// kWorkerLimit at a time (argument: a ForwardRequest made with new).
DWORD WINAPI listenForRequests(void* launcher);
DWORD WINAPI handleRequest(void* request);
