#include "single_instance/request_listener.h"

#include <memory>

#include "single_instance/argument_area.h"
#include "single_instance/channel_pipe.h"
#include "single_instance/request_queue.h"

namespace {

// A second start sends its request as soon as it has connected.
constexpr DWORD kRequestReadMs = 5000;
// Another try at a new instance of the pipe, after the system refused one.
constexpr DWORD kInstanceRetryMs = 100;

// A connected start's request, queued when a process of this user and session sent one whole.
void takeRequest(UniqueFile connection, const ListenerContext& context, RequestQueue& queue) {
    ULONG client = 0;
    if (!GetNamedPipeClientProcessId(connection.get(), &client) || !context.security->admits(client)) return;
    char area[kArgumentAreaSize];
    DWORD received = 0;
    if (readMessage(connection.get(), area, sizeof area, received, context.stopEvent, kRequestReadMs) !=
            PipeIo::Done ||
        received != sizeof area)
        return;
    queue.add(std::unique_ptr<ForwardRequest>(new ForwardRequest{std::move(connection), readArgumentArea(area)}));
}

}  // namespace

DWORD WINAPI listenForRequests(void* parameter) {
    ListenerContext& context = *static_cast<ListenerContext*>(parameter);
    RequestQueue queue(*context.target, context.startEvent);
    UniqueFile listening = std::move(context.firstInstance);
    for (;;) {
        if (!listening) listening = makePipeInstance(context.pipeName, context.security->attributes(), false);
        if (!listening) {
            if (WaitForSingleObject(context.stopEvent, kInstanceRetryMs) != WAIT_TIMEOUT) break;
            continue;
        }
        PipeIo io = awaitConnection(listening.get(), context.stopEvent, INFINITE);
        if (io == PipeIo::Interrupted) break;
        if (io == PipeIo::Failed) {
            listening.reset();  // a new instance takes its place
            continue;
        }
        UniqueFile connection = std::move(listening);
        // The next instance first: a later start connects while this request is read.
        listening = makePipeInstance(context.pipeName, context.security->attributes(), false);
        takeRequest(std::move(connection), context, queue);
    }
    return 0;
}
