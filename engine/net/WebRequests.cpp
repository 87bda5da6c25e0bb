/*
 * Moves requests from the frame thread to workers and their answers back, through two queues under
 * one mutex. send() fills jobs_; a worker takes one job at a time, performs it unlocked and puts
 * the result in answers_; deliverCompleted() runs the completions on the thread that calls it.
 * answerLater() skips the workers and puts a response straight into answers_.
 */
#include "engine/net/WebRequests.h"

#include <chrono>
#include <exception>
#include <string>

#include "engine/net/HttpTransport.h"

namespace engine {

WebRequests::WebRequests() = default;

// The lock is released before the joins because a worker needs the mutex to see stopping_ and
// leave. Cancelling also covers a worker that has taken its job but not yet begun the exchange:
// its transport then refuses to begin.
WebRequests::~WebRequests() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
        for (auto& transport : transports_) transport->cancel();
    }
    jobsChanged_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void WebRequests::send(HttpRequest request, Completion done) {
    {
        std::lock_guard lock(mutex_);
        if (workers_.empty()) startWorkers();
        jobs_.push_back(Job{std::move(request), std::move(done)});
        ++pending_;
    }
    jobsChanged_.notify_one();
}

void WebRequests::answerLater(HttpResponse response, Completion done) {
    {
        std::lock_guard lock(mutex_);
        answers_.push_back(Answer{std::move(response), std::move(done)});
        ++pending_;
    }
    answersChanged_.notify_all();
}

void WebRequests::startWorkers() {
    for (int i = 0; i < kWorkers; ++i) {
        transports_.push_back(std::make_unique<HttpTransport>());
        HttpTransport& transport = *transports_.back();
        workers_.emplace_back([this, &transport] { work(transport); });
    }
}

void WebRequests::work(HttpTransport& transport) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            jobsChanged_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        HttpResponse response = transport.perform(job.request);
        if (job.request.onWorker) {
            // An exception that left the thread's function would end the whole process, so it
            // becomes the error of this answer.
            try {
                job.request.onWorker(response);
            } catch (const std::exception& e) {
                response.error = std::string("The answer could not be used: ") + e.what();
            }
        }
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            answers_.push_back(Answer{std::move(response), std::move(job.done)});
        }
        answersChanged_.notify_all();
    }
}

void WebRequests::deliverCompleted() {
    std::vector<Answer> ready;
    {
        std::lock_guard lock(mutex_);
        if (answers_.empty()) return;
        // The answers are taken out first so that completions run without the lock; one that calls
        // send() would otherwise wait for a mutex its own thread holds.
        ready.swap(answers_);
        pending_ -= ready.size();
    }
    for (Answer& answer : ready) {
        if (answer.done) answer.done(answer.response);
    }
}

std::size_t WebRequests::pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

bool WebRequests::waitForAnswer(double seconds) const {
    std::unique_lock lock(mutex_);
    // True at once when an answer already waits, false when the time ran out without one.
    return answersChanged_.wait_for(lock, std::chrono::duration<double>(seconds),
                                    [this] { return !answers_.empty(); });
}

}  // namespace engine
