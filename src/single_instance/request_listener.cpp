#include "single_instance/request_listener.h"

#include <memory>

#include "app/util/owned_resource.h"

void postReply(const ForwardRequest& request, jint result) {
    PostThreadMessageA(request.requesterThreadId, request.channelMessage, static_cast<WPARAM>(result), 0);
}

namespace {

// The listener's requests: at most kWorkerLimit served at a time, the rest waiting in turn.
class RequestQueue {
public:
    explicit RequestQueue(const ListenerContext& context) : context_(context) {}
    ~RequestQueue() {
        // Requests never served are answered, so that their second instances end now.
        for (std::size_t i = 0; i < waiting_.size(); ++i) postReply(*waiting_[i], kRequestRefused);
    }
    RequestQueue(const RequestQueue&) = delete;
    RequestQueue& operator=(const RequestQueue&) = delete;

    void add(DWORD requesterThreadId) {
        std::unique_ptr<ForwardRequest> request(new ForwardRequest{
            requesterThreadId, context_.channelMessage, context_.startEvent, *context_.target, {}});
        if (waiting_.size() >= kWaitingRequestLimit) {
            postReply(*request, kRequestRefused);
            return;
        }
        // Copied at once: the next second instance may write the area as soon as this one is answered.
        request->arguments = readArgumentArea(context_.block->argumentArea);
        waiting_.push_back(std::move(request));
    }

    void startWaiting() {
        while (!waiting_.empty() && workerCount_ < kWorkerLimit) {
            ForwardRequest* request = waiting_.front().get();
            UniqueHandle worker(CreateThread(nullptr, 0, handleRequest, request, 0, nullptr));
            if (!worker) {
                // With no worker left to end and make room, the request is answered instead.
                if (workerCount_ > 0) return;
                postReply(*request, kRequestRefused);
            } else {
                waiting_.front().release();
                workers_[workerCount_++] = std::move(worker);
            }
            waiting_.erase(waiting_.begin());
        }
    }

    void workerEnded(std::size_t index) {
        workers_[index].reset();
        if (index != --workerCount_) workers_[index] = std::move(workers_[workerCount_]);
    }

    std::size_t workerHandles(HANDLE* handles) const {
        for (std::size_t i = 0; i < workerCount_; ++i) handles[i] = workers_[i].get();
        return workerCount_;
    }

private:
    const ListenerContext& context_;
    std::vector<std::unique_ptr<ForwardRequest>> waiting_;
    UniqueHandle workers_[kWorkerLimit];
    std::size_t workerCount_ = 0;
};

}  // namespace

DWORD WINAPI listenForRequests(void* parameter) {
    const ListenerContext& context = *static_cast<const ListenerContext*>(parameter);
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    context.block->listenerThreadId = GetCurrentThreadId();
    RequestQueue queue(context);
    for (;;) {
        HANDLE workers[kWorkerLimit];
        DWORD count = static_cast<DWORD>(queue.workerHandles(workers));
        DWORD woken = MsgWaitForMultipleObjectsEx(count, workers, INFINITE, QS_ALLPOSTMESSAGE, MWMO_INPUTAVAILABLE);
        if (woken == WAIT_FAILED) return 0;  // nothing more can be waited for; later starts fail to post
        if (woken < WAIT_OBJECT_0 + count) queue.workerEnded(woken - WAIT_OBJECT_0);
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return 0;
            if (message.message == context.channelMessage) queue.add(static_cast<DWORD>(message.wParam));
        }
        queue.startWaiting();
    }
}
