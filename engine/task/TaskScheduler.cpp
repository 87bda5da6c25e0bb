/*
 * Starts coroutine tasks and steps them from the frame loop. run() publishes the current task and
 * scheduler in the two thread-locals and resumes the coroutine; when it awaits, NextFrame or
 * WaitSeconds reads them and writes the resume point and due frame or time into that TaskState.
 * resumeDue() later compares these with its clock and calls run() again. Ended tasks are marked
 * finished and stay in tasks_ until a sweep().
 */
#include "engine/task/TaskScheduler.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Tasks and the frame loop share one thread; these say which step is running.
thread_local TaskState* tRunning = nullptr;
thread_local TaskScheduler* tActive = nullptr;

// Scaled time is a sum of float frame times; a wait due "now" must not slip a frame.
constexpr double kTimeSlack = 1e-6;

// Called from await_ready(), so misuse throws before the coroutine suspends and before
// await_suspend() would dereference a null pointer.
TaskState& requireRunning(const char* what) {
    if (!tRunning || !tActive) {
        throw std::logic_error(std::string(what) +
                               " awaited outside a started task: start the coroutine with "
                               "Component::startTask");
    }
    return *tRunning;
}

}  // namespace

bool TaskHandle::running() const {
    auto s = state_.lock();
    return s && !s->finished;
}

// A coroutine cannot be destroyed from inside its own step, so a running task is only flagged and
// run() destroys its frame once resume() returns.
void TaskHandle::stop() {
    auto s = state_.lock();
    if (!s || s->finished) return;
    s->stopped = true;
    // A task that stops itself ends when its current step suspends.
    if (!s->running && s->root) {
        s->root.destroy();
        s->root = {};
        s->finished = true;
    }
}

bool NextFrame::await_ready() const {
    requireRunning("nextFrame()");
    return false;
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
    TaskState& s = *tRunning;
    s.resumePoint = h;
    s.wait = TaskState::Wait::Frame;
    s.dueFrame = tActive->frame() + 1;
}

bool WaitSeconds::await_ready() const {
    requireRunning("seconds()");
    return false;
}

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
    TaskState& s = *tRunning;
    s.resumePoint = h;
    s.wait = TaskState::Wait::Time;
    // Counted from the scheduler's clock: at time 2.0 a wait of 0.5 is due at 2.5, and resumeDue()
    // accepts 2.4999995 through kTimeSlack.
    s.dueTime = tActive->time() + seconds;
    // A wait is at least one frame, so a task cannot spin within a frame.
    s.dueFrame = tActive->frame() + 1;
}

TaskState* TaskScheduler::running() {
    return tRunning;
}
TaskScheduler* TaskScheduler::active() {
    return tActive;
}

TaskScheduler::~TaskScheduler() {
    for (auto& s : tasks_) {
        if (s->root) s->root.destroy();
        s->root = {};
        s->finished = true;
    }
}

TaskHandle TaskScheduler::start(Task task, const Component* owner) {
    auto state = std::make_shared<TaskState>();
    state->root = task.release();
    if (!state->root) {
        state->finished = true;
        return TaskHandle(state);
    }
    state->resumePoint = state->root;
    state->owner = owner;
    // Listed before its first step runs, so that stopOwnedBy() called from that step can find it.
    tasks_.push_back(state);
    run(state);
    return TaskHandle(state);
}

void TaskScheduler::run(const std::shared_ptr<TaskState>& state) {
    // A step may call start(), which nests another run(); without restoring these, the outer
    // task's next wait would be written into the inner task.
    TaskState* prevRunning = tRunning;
    TaskScheduler* prevActive = tActive;
    tRunning = state.get();
    tActive = this;
    state->wait = TaskState::Wait::None;
    state->running = true;
    state->resumePoint.resume();
    state->running = false;
    tRunning = prevRunning;
    tActive = prevActive;

    if (state->root.done()) {
        // Logged before finish() destroys the promise that holds it, and not rethrown, so one
        // failing task does not cut short the walk in resumeDue().
        if (auto error = state->root.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::error(std::string("A task ended with an error: ") + e.what());
            } catch (...) {
                Log::error("A task ended with an unknown error");
            }
        }
        finish(*state);
    } else if (state->stopped) {
        finish(*state);
    }
}

void TaskScheduler::finish(TaskState& state) {
    if (state.root) state.root.destroy();
    state.root = {};
    state.finished = true;
}

void TaskScheduler::resumeDue(int64_t frame, double time) {
    setClock(frame, time);
    // Tasks started while resuming wait for a later frame; walk a snapshot.
    std::vector<std::shared_ptr<TaskState>> due;
    for (const auto& s : tasks_) {
        if (s->finished || s->stopped) continue;
        bool ready = (s->wait == TaskState::Wait::Frame && s->dueFrame <= frame) ||
                     (s->wait == TaskState::Wait::Time && s->dueFrame <= frame &&
                      s->dueTime <= time + kTimeSlack);
        if (ready) due.push_back(s);
    }
    for (const auto& s : due) {
        // Checked again because a step earlier in this walk may have stopped it.
        if (!s->finished && !s->stopped) run(s);
    }
    sweep();
}

// A null owner matches the tasks started without one. A task in mid-step is only flagged and
// outlives this sweep until its run() ends it.
void TaskScheduler::stopOwnedBy(const Component* owner) {
    for (const auto& s : tasks_) {
        if (s->owner == owner && !s->finished) TaskHandle(s).stop();
    }
    sweep();
}

void TaskScheduler::sweep() {
    std::erase_if(tasks_, [](const std::shared_ptr<TaskState>& s) { return s->finished; });
}

}  // namespace engine
