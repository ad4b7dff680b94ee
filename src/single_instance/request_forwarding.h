// A second start's side of the channel: its request to the running instance, and the answer.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "app/util/owned_resource.h"
#include "single_instance/channel_security.h"
#include "single_instance/shared_block.h"

// From sending its request until the answer has come or the running instance has ended, a second
// start holds its connection to that instance and a handle to the process.
struct PendingRequest {
    UniqueFile pipe;              // invalid when the running instance ended before it was reached
    UniqueHandle primaryProcess;  // invalid when the process the block names cannot be opened
};

// Sent: the request is made (or there is nobody to make it to; waitForReply tells). Failed: it cannot
// be made. RunsAlone: the channel is not this user's, or the running instance gave it up; the start
// runs on its own.
enum class Forwarding { Sent, Failed, RunsAlone };

// Sends the arguments to the running instance the block names. A start made while that instance
// is still making its channel waits for it: at most 30 seconds, and only while the process lives.
Forwarding forwardRequest(const std::vector<std::string>& arguments, const SingleInstanceBlock& block,
                          const std::string& pipeName, const ChannelSecurity& security, PendingRequest& pending);

// The second instance's exit code: the running instance's answer, else its exit code, else 0 when
// it could not be opened.
int waitForReply(PendingRequest& pending);
