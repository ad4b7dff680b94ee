#include "single_instance/request_queue.h"

#include "single_instance/channel_pipe.h"

void answerRequest(const ForwardRequest& request, jint result) { writeAnswer(request.connection.get(), result); }

RequestQueue::RequestQueue(const SecondaryMainTarget& target, HANDLE startEvent)
    : target_(target),
      startEvent_(startEvent),
      closing_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      available_(CreateSemaphoreA(nullptr, 0, kWaitingRequestLimit, nullptr)) {
    InitializeCriticalSection(&lock_);
}

RequestQueue::~RequestQueue() {
    SetEvent(closing_.get());
    HANDLE workers[kWorkerLimit];
    for (std::size_t i = 0; i < workerCount_; ++i) workers[i] = workers_[i].get();
    if (workerCount_ > 0) WaitForMultipleObjects(static_cast<DWORD>(workerCount_), workers, TRUE, INFINITE);
    for (const std::unique_ptr<ForwardRequest>& request : waiting_) answerRequest(*request, kRequestRefused);
    DeleteCriticalSection(&lock_);
}

void RequestQueue::add(std::unique_ptr<ForwardRequest> request) {
    if (!closing_ || !available_) {
        answerRequest(*request, kRequestRefused);
        return;
    }
    EnterCriticalSection(&lock_);
    bool full = waiting_.size() >= kWaitingRequestLimit;
    if (!full) waiting_.push_back(std::move(request));
    bool workerWanted = idle_ < waiting_.size();
    LeaveCriticalSection(&lock_);
    if (full) {
        answerRequest(*request, kRequestRefused);
        return;
    }
    ReleaseSemaphore(available_.get(), 1, nullptr);
    if (workerWanted && workerCount_ < kWorkerLimit) startWorker();
}

void RequestQueue::startWorker() {
    UniqueHandle worker(CreateThread(nullptr, 0, work, this, 0, nullptr));
    if (worker) {
        workers_[workerCount_++] = std::move(worker);
        return;
    }
    if (workerCount_ > 0) return;  // a worker there serves the request in its turn
    // Nobody to serve it: the request just queued is answered instead.
    WaitForSingleObject(available_.get(), 0);
    EnterCriticalSection(&lock_);
    std::unique_ptr<ForwardRequest> request = std::move(waiting_.back());
    waiting_.pop_back();
    LeaveCriticalSection(&lock_);
    answerRequest(*request, kRequestRefused);
}

std::unique_ptr<ForwardRequest> RequestQueue::next() {
    EnterCriticalSection(&lock_);
    ++idle_;
    LeaveCriticalSection(&lock_);
    // The closing first: what still waits then is refused, not served.
    HANDLE handles[] = {closing_.get(), available_.get()};
    bool taken = WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1;
    EnterCriticalSection(&lock_);
    --idle_;
    std::unique_ptr<ForwardRequest> request;
    if (taken && !waiting_.empty()) {
        request = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
    }
    LeaveCriticalSection(&lock_);
    return request;
}

DWORD WINAPI RequestQueue::work(void* parameter) {
    RequestQueue& queue = *static_cast<RequestQueue*>(parameter);
    while (std::unique_ptr<ForwardRequest> request = queue.next())
        serveRequest(*request, queue.target_, queue.startEvent_, queue.closing_.get());
    return 0;
}
