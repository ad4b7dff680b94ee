// The first instance's listener: takes the requests of later starts from the channel's pipe.
#pragma once
#include <windows.h>

#include <string>

#include "app/util/owned_resource.h"
#include "single_instance/channel_security.h"
#include "single_instance/secondary_main.h"

// What the listener thread serves; made during set-up and outliving the thread.
struct ListenerContext {
    std::string pipeName;
    ChannelSecurity* security = nullptr;
    HANDLE stopEvent = nullptr;  // the launcher's own stop: nothing else ends the listener
    HANDLE startEvent = nullptr;
    const SecondaryMainTarget* target = nullptr;
    UniqueFile firstInstance;  // made with the block, so a later start can connect before the listener runs
};

// Thread body of the first instance's listener (argument: its ListenerContext); it ends when the
// context's stop event is set.
DWORD WINAPI listenForRequests(void* context);
