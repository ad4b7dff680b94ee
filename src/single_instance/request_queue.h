// The requests of later starts that wait for a worker, and the few workers that serve them in turn.
#pragma once
#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/util/owned_resource.h"
#include "single_instance/secondary_main.h"

// One request: the connection it came on, which the answer goes back on, and its arguments.
struct ForwardRequest {
    UniqueFile connection;
    std::vector<std::string> arguments;
};

// Answers the second instance that made the request.
void answerRequest(const ForwardRequest& request, jint result);

// Requests served at the same time; later ones wait in turn, up to kWaitingRequestLimit of them.
constexpr std::size_t kWorkerLimit = 4;
constexpr std::size_t kWaitingRequestLimit = 256;

// Made and fed by the listener thread. A worker is started when a request finds none free, and
// then stays for the next ones, so a request seldom waits for a thread to start.
class RequestQueue {
public:
    RequestQueue(const SecondaryMainTarget& target, HANDLE startEvent);
    // Ends the workers once they have served what they hold; the requests still waiting are
    // refused, so that their second instances end now.
    ~RequestQueue();
    RequestQueue(const RequestQueue&) = delete;
    RequestQueue& operator=(const RequestQueue&) = delete;

    // Queues a request, or refuses it at once when kWaitingRequestLimit wait already.
    void add(std::unique_ptr<ForwardRequest> request);

private:
    static DWORD WINAPI work(void* queue);
    // The next request for a worker; null once the queue closes.
    std::unique_ptr<ForwardRequest> next();
    void startWorker();

    const SecondaryMainTarget& target_;
    HANDLE startEvent_;
    UniqueHandle closing_;    // set by the destructor
    UniqueHandle available_;  // a semaphore: one count for each waiting request
    CRITICAL_SECTION lock_;   // guards waiting_ and idle_
    std::vector<std::unique_ptr<ForwardRequest>> waiting_;
    std::size_t idle_ = 0;  // workers waiting for a request
    UniqueHandle workers_[kWorkerLimit];
    std::size_t workerCount_ = 0;  // the listener thread's own
};
