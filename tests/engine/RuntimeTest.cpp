/*
 * Exercises the runtime one frame at a time: tests build a scene, call step and compare what
 * happened. Recorder components write the hooks they receive into a shared journal, so the order
 * of creation, update and destruction can be compared as one list. Scenes are registered as
 * builder functions, requested by name and looked at after a step has run. Later tests cover
 * timers, which advance with the stepped time, and the random source and calendar type, which need
 * no runtime.
 */
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using namespace engine;

using Journal = std::vector<std::string>;

// Writes every hook it receives, tagged with its name, into a shared journal.
class Recorder : public Component {
public:
    Recorder(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    int updates = 0;

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    void update() override {
        ++updates;
        note("update");
    }
    void lateUpdate() override { note("late"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* hook) { journal_.push_back(tag_ + ":" + hook); }
    Journal& journal_;
    std::string tag_;
};

// A component with no per-frame work.
class Idle : public Component {};

constexpr float kDt = 1.0f / 30.0f;

// Members are destroyed in reverse order of declaration, so journal has to stay above rt.
struct RuntimeTest : ::testing::Test {
    Journal journal;  // outlives the runtime, whose shutdown still runs hooks
    Runtime rt{7};

    // Returns after one whole frame, so the scene's active components have already had awake,
    // enable, start, update and late update; tests clear the journal where those entries are in
    // the way. The builder has to succeed, because the lookup result is dereferenced directly.
    Scene& loadScene(std::function<void(Scene&)> build) {
        rt.scenes().registerScene("S", std::move(build));
        rt.scenes().loadScene("S");
        rt.step(kDt);
        return *rt.scenes().findLoaded("S");
    }
};

TEST_F(RuntimeTest, OneFrameRunsItsPhasesInOrder) {
    Scene& scene =
        loadScene([&](Scene& s) { s.createObject("A").addComponent<Recorder>(journal, "A"); });
    ASSERT_EQ(journal, (Journal{"A:awake", "A:enable", "A:start", "A:update", "A:late"}));
    journal.clear();

    Object& a = *scene.find("A");
    rt.timers().add(rt.time().time, 0, 0, [&] { journal.push_back("timer"); });
    // The body runs at once up to its first co_await, which puts task:first ahead of the marker.
    // The journal is a parameter and not a capture because the coroutine frame keeps its
    // parameters, whereas the lambda object with its captures is gone when this statement ends.
    a.getComponent<Recorder>()->startTask([](Journal& j) -> Task {
        j.push_back("task:first");
        co_await nextFrame();
        j.push_back("task:resumed");
    }(journal));
    rt.frameUpdates().add([&] { journal.push_back("frame-stream"); });
    journal.push_back("--");
    // Called before the step, yet the object still gets its full frame: update and late update run
    // first, then disable and destroy at the end.
    a.destroy();
    rt.step(kDt);
    EXPECT_EQ(journal, (Journal{"task:first", "--", "A:update", "frame-stream", "timer",
                                "task:resumed", "A:late", "A:disable", "A:destroy"}));
}

TEST_F(RuntimeTest, CreationHooksOfABuiltSceneRunAfterEveryObjectExists) {
    Object* seenByFirst = nullptr;
    struct Peek : Component {
        std::function<void()> onAwake;
        void awake() override { onAwake(); }
    };
    loadScene([&](Scene& s) {
        // onAwake is assigned after addComponent returns. That works only because hooks wait until
        // the builder has finished; an immediate awake would call an empty std::function and
        // throw.
        s.createObject("first").addComponent<Peek>().onAwake = [&] {
            seenByFirst = rt.findObject("second");
        };
        s.createObject("second").addComponent<Idle>();
    });
    EXPECT_NE(seenByFirst, nullptr);
}

TEST_F(RuntimeTest, DestroyIsDeferredAndRefsReadAsNoneAfterwards) {
    Scene& scene = loadScene([&](Scene& s) {
        Object& parent = s.createObject("P");
        parent.addComponent<Recorder>(journal, "P");
        s.createObject("C", &parent).addComponent<Recorder>(journal, "C");
    });
    Object& parent = *scene.find("P");
    Ref<Object> child = scene.find("P/C");
    Ref<Recorder> childRecorder = child->getComponent<Recorder>();
    bool callbackRan = false;
    child->onDestroyed([&] { callbackRan = true; });

    // Destroying the parent marks the child at once, but both are removed during the step, after
    // which refs to the child and to its component read as false.
    parent.destroy();
    EXPECT_TRUE(child);  // still there for the rest of the frame
    EXPECT_TRUE(child->isDestroying());
    rt.step(kDt);
    EXPECT_FALSE(child);
    EXPECT_FALSE(childRecorder);
    EXPECT_TRUE(callbackRan);
    EXPECT_EQ(scene.objects().size(), 0u);
    EXPECT_EQ(rt.findObjectOfType<Recorder>(), nullptr);
}

TEST_F(RuntimeTest, ActivationRunsEnableAndDisableHooksAndDelaysCreationOfInactiveObjects) {
    Scene& scene = loadScene([&](Scene& s) {
        Object& hidden = s.createObject("hidden");
        hidden.setActive(false);
        hidden.addComponent<Recorder>(journal, "H");
    });
    EXPECT_TRUE(journal.empty());
    Object& hidden = *scene.find("hidden");
    EXPECT_EQ(rt.findObjectOfType<Recorder>(), nullptr);  // only active objects are found

    // Outside a step, activation runs awake and enable before returning, while start waits for the
    // next frame. Switching off and on again later gives disable and enable without a second
    // awake.
    hidden.setActive(true);
    EXPECT_EQ(journal, (Journal{"H:awake", "H:enable"}));
    rt.step(kDt);
    hidden.setActive(false);
    hidden.setActive(true);
    EXPECT_EQ(journal, (Journal{"H:awake", "H:enable", "H:start", "H:update", "H:late", "H:disable",
                                "H:enable"}));
}

TEST_F(RuntimeTest, ParentDeactivationReachesChildrenButNotThoseSwitchedOffThemselves) {
    Scene& scene = loadScene([&](Scene& s) {
        Object& root = s.createObject("root");
        s.createObject("on", &root).addComponent<Recorder>(journal, "on");
        Object& off = s.createObject("off", &root);
        off.setActive(false);
        off.addComponent<Recorder>(journal, "off");
    });
    journal.clear();
    scene.find("root")->setActive(false);
    // The object named off never became active, so it had no enable and gets no disable. The other
    // child keeps its own active flag; just its state in the hierarchy changes.
    EXPECT_EQ(journal, (Journal{"on:disable"}));
    EXPECT_FALSE(scene.find("root/on")->activeInHierarchy());
    EXPECT_TRUE(scene.find("root/on")->activeSelf());
}

TEST_F(RuntimeTest, ComponentsWithoutPerFrameWorkLeaveTheFrameList) {
    loadScene([&](Scene& s) {
        for (int i = 0; i < 10; ++i) s.createObject("idle").addComponent<Idle>();
        s.createObject("busy").addComponent<Recorder>(journal, "busy");
    });
    rt.step(kDt);
    EXPECT_EQ(rt.frameUpdates().size(), 1u);
    EXPECT_EQ(rt.lateFrameUpdates().size(), 1u);
}

TEST_F(RuntimeTest, ComponentsNotStartedCostNothingAndRunInTheirPlaceOnceTheyStart) {
    Scene& scene = loadScene([&](Scene& s) {
        s.createObject("A").addComponent<Recorder>(journal, "A");
        Object& hidden = s.createObject("H");
        hidden.setActive(false);
        hidden.addComponent<Recorder>(journal, "H");
        for (int i = 0; i < 50; ++i) {
            Object& panel = s.createObject("panel");
            panel.setActive(false);
            panel.addComponent<Recorder>(journal, "never");
        }
        s.createObject("B").addComponent<Recorder>(journal, "B");
    });
    rt.frameUpdates().add([&] { journal.push_back("frame-stream"); });
    rt.step(kDt);
    EXPECT_EQ(rt.frameUpdates().size(), 3u);  // A, B and the stream's subscriber
    // The subscriber joined the update list alone, so the late list holds A and B. H and the fifty
    // panels, still inactive, take no place in either.
    EXPECT_EQ(rt.lateFrameUpdates().size(), 2u);

    scene.find("H")->setActive(true);
    journal.clear();
    rt.step(kDt);
    // H started later than B, yet it updates between A and B, in creation order. Its start comes
    // before all updates; its awake and enable were cleared from the journal above.
    EXPECT_EQ(journal, (Journal{"H:start", "A:update", "H:update", "B:update", "frame-stream",
                                "A:late", "H:late", "B:late"}));
}

TEST_F(RuntimeTest, InstantiateBuildsTheWholeTemplateBeforeItsHooksRun) {
    loadScene([](Scene& s) { s.createObject("root"); });
    Prefab prefab{"Visitor", [&](Object& o) {
                      o.addComponent<Recorder>(journal, "body");
                      o.scene().createObject("Heart", &o).addComponent<Recorder>(journal, "heart");
                      journal.push_back("built");
                  }};
    // The template function runs to its end first, then awake and enable for the parent and after
    // it the child, all before instantiate returns.
    Object& v = rt.instantiate(prefab, rt.findObject("root"));
    EXPECT_EQ(journal,
              (Journal{"built", "body:awake", "body:enable", "heart:awake", "heart:enable"}));
    EXPECT_EQ(v.parent()->name(), "root");
    EXPECT_NE(v.find("Heart"), nullptr);
}

TEST_F(RuntimeTest, TransformsComposeAndKeepWorldPlacementWhenReparented) {
    Scene& scene = loadScene([](Scene& s) {
        Object& a = s.createObject("a");
        s.createObject("b", &a);
    });
    Transform& a = scene.find("a")->transform();
    Transform& b = scene.find("a/b")->transform();
    a.setLocalPosition({10, 0, 0});
    a.setLocalEulerAngles({0, 90, 0});
    a.setLocalScale({2, 2, 2});
    b.setLocalPosition({0, 0, 1});
    // The child's offset of 1 along z is scaled to 2 and turned by 90 degrees onto x, then moved
    // by 10, which gives 12 on x and 0 on z.
    Vec3 world = b.position();
    EXPECT_NEAR(world.x, 12, 1e-4);
    EXPECT_NEAR(world.z, 0, 1e-4);

    // With true the world placement is kept, so the child's local values take over what the parent
    // supplied: scale 2 and a turn of 90 degrees.
    b.setParent(nullptr, true);
    EXPECT_NEAR(b.position().x, 12, 1e-4);
    EXPECT_NEAR(b.localScale().x, 2, 1e-4);
    EXPECT_NEAR(b.eulerAngles().y, 90, 1e-3);
}

// Destroy hooks that change what is being destroyed.
struct Ticker : Component {
    // Has to be set before the first update, which dereferences it unchecked.
    int* ticks = nullptr;
    void update() override { ++*ticks; }
};
struct OnDestroyDoes : Component {
    std::function<void(Component&)> action;
    void onDestroy() override { action(*this); }
};

struct DestroyHookCase {
    const char* name;
    std::function<void(Component&, int*)> hook;
};

class DestroyHooks : public ::testing::TestWithParam<DestroyHookCase> {};

TEST_P(DestroyHooks, WhatADestroyHookAddsOrMovesGoesWithTheObjectAndNothingRunsAfterwards) {
    Runtime rt;
    int ticks = 0;
    rt.scenes().registerScene("S", [&](Scene& s) {
        s.createObject("keep");
        Object& dying = s.createObject("dying");
        s.createObject("child", &dying);
        dying.addComponent<OnDestroyDoes>().action = [&](Component& c) {
            GetParam().hook(c, &ticks);
        };
    });
    rt.scenes().loadScene("S");
    rt.step(kDt);
    Ref<Object> child = rt.findObject("child");
    rt.findObject("dying")->destroy();
    // Three frames give anything the hook left alive the chance to update, which would raise ticks
    // above 0.
    for (int i = 0; i < 3; ++i) rt.step(kDt);
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(child);
    EXPECT_EQ(rt.findObject("dying"), nullptr);
    Object* keep = rt.findObject("keep");
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->transform().childCount(), 0);
    EXPECT_EQ(rt.scenes().findLoaded("S")->objects().size(), 1u);
}

// The first two cases add work to an object already being destroyed. The third moves a child out
// from under it; the child was marked together with its parent, so it has to go even from its new
// place.
INSTANTIATE_TEST_SUITE_P(
    Runtime, DestroyHooks,
    ::testing::Values(
        DestroyHookCase{
            "AddsAComponentToItsObject",
            [](Component& c, int* ticks) { c.object().addComponent<Ticker>().ticks = ticks; }},
        DestroyHookCase{
            "SpawnsAChildUnderIt",
            [](Component& c, int* ticks) {
                c.object().scene().createObject("late", &c.object()).addComponent<Ticker>().ticks =
                    ticks;
            }},
        DestroyHookCase{"MovesAMarkedChildAway",
                        [](Component& c, int*) {
                            c.object().find("child")->transform().setParent(
                                &c.runtime().findObject("keep")->transform());
                        }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SceneLoading, ReplacingScenesEndsWhatTheirDestroyHooksCreate) {
    Runtime rt;
    int ticks = 0;
    rt.scenes().registerScene("A", [&](Scene& s) {
        s.createObject("a").addComponent<OnDestroyDoes>().action = [&](Component& c) {
            // Runs while scene A is being replaced and names no parent; the effect must not
            // survive into B or get a single update.
            c.runtime().instantiate(
                {"effect", [&](Object& o) { o.addComponent<Ticker>().ticks = &ticks; }});
        };
    });
    rt.scenes().registerScene("B", [](Scene& s) { s.createObject("b"); });
    rt.scenes().loadScene("A");
    rt.step(kDt);
    rt.scenes().loadScene("B");
    for (int i = 0; i < 3; ++i) rt.step(kDt);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(rt.findObject("effect"), nullptr);
}

TEST(SceneLoading, ABuilderThatThrowsIsReportedAndLaterCreationHooksStillRun) {
    Runtime rt;
    LogCapture log;
    rt.scenes().registerScene("Broken", [](Scene& s) {
        s.createObject("half");
        throw std::runtime_error("missing tuning");
    });
    rt.scenes().registerScene("S", [](Scene& s) { s.createObject("root"); });
    rt.scenes().loadScene("Broken");
    rt.step(kDt);
    // The builder's exception does not leave step: its message is logged once and the half-built
    // scene is not listed as loaded.
    EXPECT_EQ(rt.scenes().findLoaded("Broken"), nullptr);
    EXPECT_EQ(log.countContaining("missing tuning"), 1);

    rt.scenes().loadScene("S");
    rt.step(kDt);
    // Unlike a scene load, instantiate passes the exception on to its caller. Creation hooks wait
    // while a template is built, so the failed build has to lift that hold, or the awake checked
    // below would not run at once.
    EXPECT_THROW(rt.instantiate({"bad", [](Object&) { throw std::runtime_error("bad template"); }}),
                 std::runtime_error);
    struct Wakes : Component {
        bool woke = false;
        void awake() override { woke = true; }
    };
    EXPECT_TRUE(rt.findObject("root")->addComponent<Wakes>().woke);
}

TEST(RuntimeCurrent, TheNewestLiveRuntimeIsCurrentWhateverOrderTheyEndIn) {
    auto a = std::make_unique<Runtime>();
    auto b = std::make_unique<Runtime>();
    a.reset();
    EXPECT_EQ(Runtime::currentOrNull(), b.get());
    // The old runtime's destructor therefore runs when the new one is already current, and has to
    // leave that alone.
    b = std::make_unique<Runtime>();  // the new one is made before the old one ends
    EXPECT_EQ(Runtime::currentOrNull(), b.get());
    b.reset();
    EXPECT_EQ(Runtime::currentOrNull(), nullptr);
}

TEST(SceneLoading, AdditiveLoadsKeepTheOthersAndRaiseTheLoadedEventAfterCreation) {
    Journal journal;
    Runtime rt;
    rt.scenes().registerScene(
        "Main", [&](Scene& s) { s.createObject("m").addComponent<Recorder>(journal, "m"); });
    rt.scenes().registerScene(
        "UI", [&](Scene& s) { s.createObject("u").addComponent<Recorder>(journal, "u"); });
    rt.scenes().sceneLoaded.connect([&](Scene& s, LoadMode mode) {
        journal.push_back("loaded:" + s.name() + (mode == LoadMode::Additive ? "+" : ""));
    });
    rt.scenes().loadScene("Main");
    rt.step(kDt);
    rt.scenes().loadScene("UI", LoadMode::Additive);
    rt.step(kDt);
    EXPECT_EQ(rt.scenes().loadedScenes().size(), 2u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "loaded:Main"), 1);
    auto awakeU = std::find(journal.begin(), journal.end(), "u:awake");
    auto loadedU = std::find(journal.begin(), journal.end(), "loaded:UI+");
    EXPECT_LT(awakeU, loadedU);

    rt.scenes().loadScene("UI");  // single: replaces both
    rt.step(kDt);
    EXPECT_EQ(rt.scenes().loadedScenes().size(), 1u);
    // The old scene's objects are gone by now, so the journal is what shows that their destroy
    // hooks ran.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "m:destroy"), journal.end());
}

TEST(SceneLoading, HeldBackActivationStopsAtNinetyPercent) {
    Runtime rt;
    rt.scenes().registerScene("Main", [](Scene& s) { s.createObject("m"); });
    rt.scenes().setLoadFrames("Main", 3);
    auto load = rt.scenes().loadSceneAsync("Main");
    load->allowSceneActivation = false;
    // Far more frames than the three set for the load, so the withheld permission is what keeps it
    // from finishing.
    for (int i = 0; i < 10; ++i) rt.step(kDt);
    EXPECT_EQ(load->progress, 0.9f);  // exactly: waiting code compares against it
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(rt.scenes().findLoaded("Main"), nullptr);
    load->allowSceneActivation = true;
    rt.step(kDt);
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_NE(rt.scenes().findLoaded("Main"), nullptr);
}

TEST(SceneLoading, UnknownSceneIsLoggedNotFatal) {
    Runtime rt;
    LogCapture log;
    auto load = rt.scenes().loadSceneAsync("Nowhere");
    rt.step(kDt);
    // An unknown name still completes the load, so code waiting on isDone does not wait for ever.
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(log.countContaining("Nowhere"), 1);
}

TEST(TimerQueue, RepeatingTimersCatchUpOnALongFrameAndCanBeCancelled) {
    Runtime rt;
    int oneShot = 0, repeats = 0;
    // The arguments are the base time, the delay and the repeat interval, where 0 means once. The
    // returned Subscription is dropped here and the timer still fires, so letting go of it does
    // not cancel.
    rt.timers().add(0, 1.0, 0, [&] { ++oneShot; });
    Subscription every = rt.timers().add(0, 0.5, 0.5, [&] { ++repeats; });
    rt.step(2.0f);  // due at 0.5, 1.0, 1.5, 2.0
    EXPECT_EQ(oneShot, 1);
    EXPECT_EQ(repeats, 4);
    every.dispose();
    rt.step(2.0f);
    EXPECT_EQ(repeats, 4);
    EXPECT_EQ(rt.timers().size(), 0u);
}

TEST(TimerQueue, ARepeatingTimerKeepsItsCallbackStateAndMayCancelItself) {
    Runtime rt;
    std::vector<int> seen;
    Subscription self;
    // The counter n lives in the callback, so 1, 2, 3 shows that its state carries over between
    // calls. self is captured by reference because it gets its value only after add returns.
    self = rt.timers().add(0, 0.1, 0.1, [&seen, &self, n = 0]() mutable {
        seen.push_back(++n);
        if (n == 3) self.dispose();
    });
    for (int i = 0; i < 30; ++i) rt.step(kDt);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(TimerQueue, TimersRunOnScaledTime) {
    Runtime rt;
    int fired = 0;
    rt.timers().add(0, 1.0, 0, [&] { ++fired; });
    rt.time().timeScale = 0.5f;
    for (int i = 0; i < 45; ++i) rt.step(kDt);  // 1.5 s of frames, 0.75 s scaled
    EXPECT_EQ(fired, 0);
    for (int i = 0; i < 15; ++i) rt.step(kDt);  // 1.0 s scaled, exactly due
    // Due on the very last of the 60 steps, so a scaled clock that added up to slightly less than
    // 1.0 would fail here.
    EXPECT_EQ(fired, 1);
}

TEST(RandomSource, SameSeedSameSequenceAndRangesRespectTheirEnds) {
    Random a(42), b(42);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        // Integer ranges exclude their upper end, so this draws 3, 4 or 5; the float range below
        // may return its own.
        int x = a.range(3, 6);
        EXPECT_EQ(x, b.range(3, 6));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 6);
        float f = a.range(0.5f, 1.5f);
        // Drawn and discarded to keep b level with a; without it the integers compared in the next
        // round would come from different points of the sequence.
        b.range(0.5f, 1.5f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
        sawMin |= x == 3;
        sawMax |= x == 5;
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(a.range(5, 5), 5);
}

TEST(DateTimeClock, CivilRoundTripAndDifferences) {
    DateTime t = DateTime::fromCivil(2024, 2, 29, 23, 59, 30);
    EXPECT_EQ(t.toString(), "2024-02-29 23:59:30.000");
    EXPECT_EQ(DateTime::parse(t.toString()), t);
    EXPECT_EQ(t.addSeconds(45).toString(), "2024-03-01 00:00:15.000");
    EXPECT_DOUBLE_EQ(t.addSeconds(3600).secondsSince(t), 3600);
    EXPECT_EQ(DateTime::fromCivil(1970, 1, 1).milliseconds(), 0);
    // An hour before the epoch is a negative count, -3600000 ms, so the day has to be rounded down
    // and not towards zero.
    EXPECT_EQ(DateTime::fromCivil(1969, 12, 31, 23).toString(), "1969-12-31 23:00:00.000");
    // The fraction is read as decimal seconds, so .05 is 50 ms and not 5.
    EXPECT_EQ(DateTime::parse("2024-02-29 23:59:30.05"), t.addSeconds(0.05));
    EXPECT_EQ(DateTime::parse("2024-02-29 23:59:30"), t);
    // Dates are checked against the calendar and the whole string has to match: trailing text, a
    // dot without digits, a T separator or hour 24 each give no value.
    for (const char* bad : {"2024-13-01 00:00:00", "yesterday", "2023-02-29 00:00:00",
                            "2024-02-31 00:00:00", "2024-02-29 23:59:30 junk",
                            "2024-02-29 23:59:30.", "2024-02-29T23:59:30", "2024-02-29 24:00:00"}) {
        EXPECT_FALSE(DateTime::parse(bad).has_value()) << bad;
    }
}

}  // namespace
