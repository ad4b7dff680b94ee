// Single-instance mode: a second start hands its arguments to the first one.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "app/util/owned_resource.h"
#include "single_instance/channel_pipe.h"
#include "single_instance/channel_security.h"
#include "single_instance/request_forwarding.h"
#include "single_instance/request_listener.h"
#include "single_instance/request_queue.h"
#include "single_instance/secondary_main.h"
#include "single_instance/shared_block.h"

// The channel of a start: the named shared block, and the first instance's pipe, listener and
// start event, or the second instance's pending request. Shut down with the object.
struct SingleInstanceChannel {
    bool singleInstance = false;  // the mode is in force for this start
    bool isFirstInstance = false;
    ChannelSecurity security;
    UniqueHandle mappingHandle;
    UniqueView sharedBlock;
    UniqueHandle startEvent;  // set when main is about to run; workers wait for it
    UniqueHandle stopEvent;   // set by the tear-down alone: it ends the listener
    UniqueHandle listenerThread;
    ListenerContext listener;
    SecondaryMainTarget target;
    PendingRequest pending;

    SingleInstanceChannel() = default;
    ~SingleInstanceChannel();
    SingleInstanceChannel(const SingleInstanceChannel&) = delete;
    SingleInstanceChannel& operator=(const SingleInstanceChannel&) = delete;
};

// The module path with every backslash replaced by an underscore.
std::string channelName(const std::string& modulePath);

// With "Single Instance" on: a first start sets up the channel for target's VM, a second one
// forwards arguments (channel.isFirstInstance false). False makes start-up fail.
bool setupSingleInstance(bool enabled, const std::string& modulePath, const std::vector<std::string>& arguments,
                         const SecondaryMainTarget& target, SingleInstanceChannel& channel);
// The second instance's exit code: the running instance's answer.
int waitForReply(SingleInstanceChannel& channel);
// Tear-down: stops the listener, unmaps the block, closes the events.
void shutdownSingleInstance(SingleInstanceChannel& channel);
// Gives the channel up for a run that hosts no VM: the next start becomes a first instance, and
// one that waits for this instance's channel runs on its own.
void releaseSingleInstance(SingleInstanceChannel& channel);
