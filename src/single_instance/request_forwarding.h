// A second start's side of the channel: its request, in turn with other second starts, and the answer.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "app/util/owned_resource.h"
#include "single_instance/argument_area.h"
#include "single_instance/channel_security.h"

// A second instance holds the request lock and a handle to the running instance from posting
// its request until the reply has come or the running instance has ended.
struct PendingRequest {
    UniqueHeldMutex lock;
    UniqueHandle primaryProcess;
};

enum class Forwarding { Sent, Failed, NotOurs };

// Writes the arguments into the block's area and posts the request to the running instance's
// listener. NotOurs: the lock is another user's; Failed: the request cannot be made.
Forwarding forwardRequest(const std::vector<std::string>& arguments, SingleInstanceBlock& block, UINT channelMessage,
                          const std::string& channel, ChannelSecurity& security, PendingRequest& pending);

// The second instance's exit code: the running instance's answer, else its exit code, else 0.
int waitForReply(PendingRequest& pending, UINT channelMessage);
