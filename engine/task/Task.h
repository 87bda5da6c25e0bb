#pragma once
// Tasks: multi-frame work written as C++20 coroutines.
//
//   Task fadeIn() {
//       co_await seconds(0.5f);   // scaled seconds
//       co_await nextFrame();
//       co_await otherTask();     // runs nested; resumes here when it ends
//   }
//   TaskHandle h = component.startTask(fadeIn());  // first step runs inside this call
//
// A task belongs to the scheduler once started; stopping it (through its handle,
// its component's stopAllTasks, or the component's destruction) destroys the
// coroutine frame, nested tasks included.

#include <coroutine>
#include <exception>
#include <memory>

namespace engine {

class Task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // the task awaiting this one, if nested
        std::exception_ptr error;

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = other.handle_;
            other.handle_ = {};
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a task from another task runs it nested, starting at once.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

    // The scheduler takes the frame over when the task is started.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Task(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct TaskState;

// Refers to a started task; stop() ends it, and it reads as not running once it ended.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::weak_ptr<TaskState> state) : state_(std::move(state)) {}
    bool running() const;
    void stop();

private:
    std::weak_ptr<TaskState> state_;
};

// Awaitables for use inside a started task.
struct NextFrame {
    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct WaitSeconds {
    double seconds;
    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

inline NextFrame nextFrame() {
    return {};
}
inline WaitSeconds seconds(double s) {
    return {s};
}

}  // namespace engine
