// The first instance's listener: requests of later starts, queued and served by a few workers.
#pragma once
#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "single_instance/argument_area.h"
#include "single_instance/secondary_main.h"

// One request, owned by the worker thread that serves it; the arguments are copied from the
// shared block when the request arrives.
struct ForwardRequest {
    DWORD requesterThreadId;
    UINT channelMessage;
    HANDLE startEvent;
    const SecondaryMainTarget& target;
    std::vector<std::string> arguments;
};

// The answer of a running instance that cannot serve a request: no secondaryMain, too many
// waiting requests, or no way into its VM.
constexpr int kRequestRefused = -1;
// Requests served at the same time; later ones wait in turn, up to kWaitingRequestLimit of them.
constexpr std::size_t kWorkerLimit = 4;
constexpr std::size_t kWaitingRequestLimit = 256;

// What the listener thread serves.
struct ListenerContext {
    SingleInstanceBlock* block;
    UINT channelMessage;
    HANDLE startEvent;
    const SecondaryMainTarget* target;
};

// Posts result to the second instance that made the request.
void postReply(const ForwardRequest& request, jint result);

// Thread body of the first instance's listener (argument: a ListenerContext that outlives it); it
// publishes its id in the block once it has a message queue, and ends on WM_QUIT.
DWORD WINAPI listenForRequests(void* context);
