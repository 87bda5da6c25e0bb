#pragma once
// Owns the started tasks and resumes the ones that are due, once per frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/task/Task.h"

namespace engine {

class Component;

struct TaskState {
    Task::Handle root;
    std::coroutine_handle<> resumePoint;  // the innermost suspended frame
    const Component* owner = nullptr;
    enum class Wait { None, Frame, Time } wait = Wait::None;
    int64_t dueFrame = 0;
    double dueTime = 0;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

class TaskScheduler {
public:
    TaskScheduler() = default;
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs the first step now. `owner` may be null for a task owned by nobody.
    TaskHandle start(Task task, const Component* owner);
    // Resumes every task whose wait is over at this frame and scaled time.
    void resumeDue(int64_t frame, double time);
    void stopOwnedBy(const Component* owner);
    std::size_t size() const { return tasks_.size(); }

    // Used by the awaitables: the task whose step is running right now.
    static TaskState* running();
    void setClock(int64_t frame, double time) {
        frame_ = frame;
        time_ = time;
    }
    int64_t frame() const { return frame_; }
    double time() const { return time_; }
    static TaskScheduler* active();

private:
    void run(const std::shared_ptr<TaskState>& state);
    void finish(TaskState& state);
    void sweep();

    std::vector<std::shared_ptr<TaskState>> tasks_;
    int64_t frame_ = 0;
    double time_ = 0;
};

}  // namespace engine
