/*
 * Checks how coroutine tasks are started, resumed, nested, stopped and failed by the engine's
 * frame loop. Most tests start a coroutine on a shared host component, step the runtime at a fixed
 * 1/30 s, and compare the strings the coroutine wrote to a journal with the expected order. Since
 * a task runs up to its first wait inside the starting call, entries can appear before a frame is
 * stepped. The last test bypasses the scheduler and drives a coroutine handle by hand.
 */
#include "engine/task/Task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

using namespace engine;
using Journal = std::vector<std::string>;
constexpr float kDt = 1.0f / 30.0f;

struct Host : Component {};

struct TaskTest : ::testing::Test {
    // Declared before the runtime so that it is destroyed after it: coroutines hold references to
    // this vector.
    Journal journal;
    Runtime rt;
    Host* host = nullptr;

    void SetUp() override {
        // The scene callback sets host, so it is null until SetUp has loaded the scene.
        rt.scenes().registerScene(
            "S", [this](Scene& s) { host = &s.createObject("host").addComponent<Host>(); });
        rt.scenes().loadScene("S");
        rt.step(kDt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.step(kDt);
    }
};

// Finishes after n resumes: with n = 2 the start logs step0, the first frame step1, the second
// done. The journal is held by reference and must outlive the task.
Task countFrames(Journal& j, int n) {
    for (int i = 0; i < n; ++i) {
        j.push_back("step" + std::to_string(i));
        co_await nextFrame();
    }
    j.push_back("done");
}

TEST_F(TaskTest, FirstStepRunsInsideTheStartingCall) {
    TaskHandle h = host->startTask(countFrames(journal, 2));
    EXPECT_EQ(journal, (Journal{"step0"}));
    EXPECT_TRUE(h.running());
    frames(1);
    EXPECT_EQ(journal, (Journal{"step0", "step1"}));
    frames(1);
    EXPECT_EQ(journal.back(), "done");
    EXPECT_FALSE(h.running());
}

TEST_F(TaskTest, WaitingSecondsUsesScaledTime) {
    int resumedAtFrame = -1;
    auto wait = [](Runtime& r, int& out) -> Task {
        co_await seconds(0.5);
        out = static_cast<int>(r.time().frameCount);
    };
    int64_t startFrame = rt.time().frameCount;
    host->startTask(wait(rt, resumedAtFrame));
    // 14 frames make about 0.467 s, just short of the 0.5 s wait.
    frames(14);
    EXPECT_EQ(resumedAtFrame, -1);
    frames(1);  // 15 frames of 1/30 s
    EXPECT_EQ(resumedAtFrame, startFrame + 15);
}

TEST_F(TaskTest, NestedTaskRunsAtOnceAndTheParentResumesWhenItEnds) {
    auto inner = [](Journal& j) -> Task {
        j.push_back("inner:start");
        co_await nextFrame();
        j.push_back("inner:end");
    };
    auto outer = [&](Journal& j) -> Task {
        j.push_back("outer:start");
        co_await inner(j);
        j.push_back("outer:after");
    };
    host->startTask(outer(journal));
    EXPECT_EQ(journal, (Journal{"outer:start", "inner:start"}));
    // One frame covers both entries: the parent continues in the same frame in which the inner
    // task ends.
    frames(1);
    EXPECT_EQ(journal, (Journal{"outer:start", "inner:start", "inner:end", "outer:after"}));
}

TEST_F(TaskTest, StoppedTasksNeverResumeAndTheirFramesAreFreed) {
    struct Probe {
        bool* freed;
        // The probe lives in the inner coroutine's frame, so its destructor shows that stopping
        // the outer task also destroys the nested one.
        ~Probe() { *freed = true; }
    };
    bool innerFreed = false;
    auto inner = [](bool* freed, Journal& j) -> Task {
        Probe p{freed};
        co_await seconds(10);
        j.push_back("inner:woke");
    };
    auto outer = [&](Journal& j) -> Task {
        co_await inner(&innerFreed, j);
        j.push_back("outer:woke");
    };
    TaskHandle h = host->startTask(outer(journal));
    h.stop();
    EXPECT_TRUE(innerFreed);
    EXPECT_FALSE(h.running());
    // 400 frames are about 13.3 s, past the 10 s wait, so a surviving task would have woken.
    frames(400);
    EXPECT_TRUE(journal.empty());
}

TEST_F(TaskTest, StopAllAndDestructionEndEveryTaskOfTheComponent) {
    host->startTask(countFrames(journal, 100));
    host->startTask(countFrames(journal, 100));
    host->stopAllTasks();
    frames(3);
    // One step0 from each task, logged at start; the three frames add nothing.
    EXPECT_EQ(journal.size(), 2u);

    TaskHandle h = host->startTask(countFrames(journal, 100));
    host->object().destroy();
    frames(1);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(rt.tasks().size(), 0u);
}

TEST_F(TaskTest, ATaskThatStopsItselfEndsAtItsNextWait) {
    TaskHandle self;
    auto selfStopping = [&](Journal& j) -> Task {
        // This wait lets startTask return and self be assigned before the body uses it.
        co_await nextFrame();
        j.push_back("before");
        self.stop();
        j.push_back("after-stop");
        co_await nextFrame();
        j.push_back("never");
    };
    self = host->startTask(selfStopping(journal));
    frames(2);
    // The closure is a temporary that dies with this statement, so its captures may be used only
    // before the first wait; the journal is passed as a parameter.
    host->startTask([&](Journal& j) -> Task {
        j.push_back("second");
        host->stopAllTasks();
        co_await nextFrame();
        j.push_back("never");
    }(journal));
    frames(2);
    EXPECT_EQ(journal, (Journal{"before", "after-stop", "second"}));
}

TEST_F(TaskTest, AnErrorInsideATaskIsLoggedAndEndsOnlyThatTask) {
    LogCapture log;
    auto failing = []() -> Task {
        co_await nextFrame();
        throw std::runtime_error("boom");
    };
    TaskHandle h = host->startTask(failing());
    frames(1);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(log.countContaining("boom"), 1);
}

TEST(TaskOutsideScheduler, AwaitingOutsideAStartedTaskIsAClearError) {
    Runtime rt;
    auto lonely = []() -> Task { co_await nextFrame(); };
    Task t = lonely();
    // Resuming by hand is not how tasks run; the awaitable says so.
    auto h = t.release();
    // The error does not leave resume(); it is kept in the promise and the coroutine counts as
    // done.
    h.resume();
    ASSERT_TRUE(h.done());
    ASSERT_TRUE(h.promise().error);
    try {
        std::rethrow_exception(h.promise().error);
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("startTask"), std::string::npos);
    }
    // After release() the handle is owned here, so the frame must be destroyed by hand.
    h.destroy();
}

}  // namespace
