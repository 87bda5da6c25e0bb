#pragma once
// The runtime's web requests: HTTP exchanges run on worker threads, their answers handed back
// to the frame thread in the runtime's frame (Runtime::step calls deliverCompleted()).
//
//   runtime.web().send(request, [](HttpResponse& answer) { ... });  // runs in a later frame
//
// Nothing here blocks the frame. The workers start with the first request, so a runtime that
// never goes online makes no threads. Destroying the service cancels the exchanges in
// progress, waits for its workers, and drops the answers not yet delivered.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/HttpMessage.h"

namespace engine {

class HttpTransport;

class WebRequests {
public:
    using Completion = std::function<void(HttpResponse&)>;
    // Exchanges that run at once; more wait their turn in the order they were sent.
    static constexpr int kWorkers = 2;

    WebRequests();
    ~WebRequests();
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // Queues `request`; `done` runs on the frame thread in the first frame after the answer
    // (or the failure) came, never inside this call.
    void send(HttpRequest request, Completion done);

    // Hands `response` to `done` at the next delivery, as if it had come over the network: for
    // a request refused before it is sent, so its caller still hears in a later frame.
    void answerLater(HttpResponse response, Completion done);

    // The frame's delivery: runs the completions of the answers that came since the last call,
    // in the order they came. A completion may send again; that answer waits for a later call.
    void deliverCompleted();

    // Requests whose completion has not run yet.
    std::size_t pending() const;
    // Waits (without spinning) until an answer is ready for delivery, or `seconds` pass. For
    // runs that step frames faster than real time and must let the network catch up.
    bool waitForAnswer(double seconds) const;

private:
    struct Job {
        HttpRequest request;
        Completion done;
    };
    struct Answer {
        HttpResponse response;
        Completion done;
    };

    void startWorkers();
    void work(HttpTransport& transport);

    mutable std::mutex mutex_;
    std::condition_variable jobsChanged_;
    mutable std::condition_variable answersChanged_;
    std::deque<Job> jobs_;
    std::vector<Answer> answers_;
    std::size_t pending_ = 0;
    bool stopping_ = false;
    std::vector<std::unique_ptr<HttpTransport>> transports_;  // one per worker, for cancelling
    std::vector<std::thread> workers_;
};

}  // namespace engine
