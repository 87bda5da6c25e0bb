/*
 * Steps a live runtime frame by frame and checks which values its tweens produce and in which
 * frame their callbacks fire. A test builds tweens or sequences over local variables or
 * transforms, steps the fixture's runtime, then compares the result with a value worked out by
 * hand. Callbacks append to one log in the fixture, so order and timing are compared as a list of
 * strings. A tween made between two steps already advances in the next one, which is why a one
 * second tween is done after 30 frames. Getters and setters refer to locals of the test, so those
 * must outlive the last step of their tween.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/Ease.h"

namespace {

using namespace engine;

// Durations turn into frame counts through this step: 0.5 s is 15 frames, 0.2 s is 6 and 0.1 s is
// 3. The counts passed to frames() below rest on it.
constexpr float kDt = 1.0f / 30.0f;

// A live runtime with one loaded scene holding "Thing" and "Other", stepped at
// the game's 30 frames per second.
struct TweenTest : ::testing::Test {
    Runtime rt;
    // A reference into `rt`, so `rt` has to be declared before it.
    TweenManager& tweens = rt.tweens();
    std::vector<std::string> log;

    // The step after loading runs before a test body starts, so tests count frames from a `start`
    // they read themselves instead of from zero.
    TweenTest() {
        rt.scenes().registerScene("S", [](Scene& s) {
            s.createObject("Thing");
            s.createObject("Other");
        });
        rt.scenes().loadScene("S");
        rt.step(kDt);
    }

    // Dereferences the lookup without a check, so the object must still exist. A test that
    // destroys it fetches the reference first.
    Object& thing() { return *rt.findObject("Thing"); }
    Object& other() { return *rt.findObject("Other"); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) rt.step(kDt);
    }
    int64_t frame() const { return rt.time().frameCount; }

    // A tween of `value` towards `end`.
    Tween tweenOf(float& value, float end, float duration) {
        // Both lambdas refer to the caller's float: the getter supplies the start when the tween
        // begins, the setter writes each new value. The float must stay alive until the tween has
        // ended or is no longer stepped.
        return tweens.to([&value] { return value; }, [&value](float v) { value = v; }, end,
                         duration);
    }
    // A callback that writes `what` and the frame it ran in, counted from `from`.
    std::function<void()> note(std::string what, int64_t from) {
        // `what` and `from` are copied because the callback runs long after note() has returned.
        // With `from` 1, a callback that runs in frame 16 logs "a@15".
        return [this, what, from] { log.push_back(what + "@" + std::to_string(frame() - from)); };
    }
    std::function<void()> note(std::string what) {
        // Leaves the frame out, for tests where only the order matters, such as several callbacks
        // within one long step.
        return [this, what] { log.push_back(what); };
    }
};

// Values away from the ends get a small tolerance. InExpo at 0.9 is 2^(10 * (0.9 - 1)) = 2^-1 =
// 0.5, and OutExpo at 0.1 mirrors it: 1 - 2^-1.
TEST(TweenEase, CurvesHaveTheirShapesAtKeyPoints) {
    struct Case {
        Ease curve;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InExpo, 0.5f, 0.03125f},  // 2^-5: stays near the start until the very end
        {Ease::InExpo, 0.9f, 0.5f},
        {Ease::OutExpo, 0.5f, 0.96875f},  // most of the way in the first instants
        {Ease::OutExpo, 0.1f, 0.5f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::OutElastic, 0.15f, 1.35355339f},  // the first overshoot, 1 + 2^-1.5
        {Ease::OutElastic, 0.5f, 1.015625f},     // still ringing, 1 + 2^-6
        {Ease::Linear, -1.0f, 0.0f},             // outside 0..1 is clamped
        {Ease::OutCubic, 2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ease(c.curve, c.t), c.expected, 1e-5f)
            << "curve " << static_cast<int>(c.curve) << " at " << c.t;
    }
    // The ends are compared exactly, because a tween must land on its end value without a residue.
    // The bare InExpo formula would give 2^-10, about 0.001, at 0, so that curve has to treat its
    // end specially.
    for (Ease curve : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InCubic, Ease::OutCubic,
                       Ease::InExpo, Ease::OutExpo, Ease::InOutSine, Ease::OutElastic}) {
        EXPECT_EQ(ease(curve, 0.0f), 0.0f) << static_cast<int>(curve);
        EXPECT_EQ(ease(curve, 1.0f), 1.0f) << static_cast<int>(curve);
    }
    // Tweens without setEase() depend on this default, and several expected values below are
    // computed from it.
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// After 29 of 30 frames x is about 9.667 and the tween is still active. The 30th frame must give
// exactly 10, although 30 rounded steps of 1/30 need not add up to exactly 1.
TEST_F(TweenTest, ValueLandsOnItsEndAtTheDurationAndCompletesOnce) {
    float x = 0;
    int done = 0;
    Tween t = tweenOf(x, 10, 1.0f).setEase(Ease::Linear).onComplete([&] { ++done; });
    frames(29);
    EXPECT_NEAR(x, 29 * 10 / 30.0f, 1e-4f);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(t.isActive());
    frames(1);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t.isActive());
    // Further frames must neither repeat the completion nor leave the finished tween in the
    // manager.
    frames(5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

// Halfway through, OutQuad gives 1 - 0.5^2 = 0.75, so x is 7.5. A linear tween would be at 5.
TEST_F(TweenTest, WithoutACurveATweenUsesOutQuad) {
    float x = 0;
    tweenOf(x, 10, 1.0f);
    frames(15);
    EXPECT_NEAR(x, 7.5f, 1e-4f);
}

// Makes the tween from a frame callback, inside a step. That step only shows the start value and
// counts as time zero, so the completion comes 30 frames after it and not 29.
TEST_F(TweenTest, ATweenMadeDuringAFrameShowsItsStartThenAndCountsFromThatFrame) {
    float x = 0;
    int64_t madeIn = 0;
    bool made = false;
    Subscription hook = rt.frameUpdates().add([&] {
        // The hook runs again in later frames; without this guard each of them would start another
        // tween on x.
        if (made) return;
        made = true;
        madeIn = frame();
        tweens.fromTo([&x](float v) { x = v; }, 5, 10, 1.0f).onComplete(note("done", madeIn));
    });
    frames(1);
    EXPECT_EQ(x, 5.0f);  // drawn at its start in the frame it was made
    frames(30);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"done@30"}));
    // The hook refers to locals of this test, so it is disconnected before they go out of scope.
    hook.dispose();
}

// The delay covers frames 1 to 15 and the motion frames 16 to 45. At frame 30 half of the motion
// from 4 to 10 is done, which gives 7; had the start been read at creation, x would be 5.
TEST_F(TweenTest, ADelayedTweenReadsItsStartWhenTheDelayEnds) {
    float x = 0;
    int done = 0;
    tweenOf(x, 10, 1.0f).setEase(Ease::Linear).setDelay(0.5f).onComplete([&] { ++done; });
    frames(10);
    EXPECT_EQ(x, 0.0f);
    x = 4;  // moved while the tween waits: the tween starts from here
    frames(20);
    EXPECT_NEAR(x, 7.0f, 1e-4f);
    frames(14);
    EXPECT_EQ(done, 0);
    frames(1);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    struct Case {
        int loops;
        LoopType type;
        int frames;
        float value;
        int completions;
    };
    const Case cases[] = {
        {3, LoopType::Restart, 20, 1 / 3.0f, 0},  // 0.67 s: a third into the second pass
        {3, LoopType::Restart, 44, 0.9333f, 0},
        {3, LoopType::Restart, 45, 1, 1},
        {2, LoopType::Yoyo, 15, 1, 0},  // turned at the end
        {2, LoopType::Yoyo, 22, 0.5333f, 0},
        {2, LoopType::Yoyo, 30, 0, 1},    // back where it started
        {-1, LoopType::Yoyo, 300, 0, 0},  // 20 passes in 10 s, still going
        {-1, LoopType::Restart, 310, 2 / 3.0f, 0},
    };
    for (const Case& c : cases) {
        float x = 0;
        int done = 0;
        Tween t =
            tweenOf(x, 1, 0.5f).setEase(Ease::Linear).setLoops(c.loops, c.type).onComplete([&] {
                ++done;
            });
        frames(c.frames);
        EXPECT_NEAR(x, c.value, 1e-3f) << c.loops << " loops, " << c.frames << " frames";
        EXPECT_EQ(done, c.completions) << c.loops << " loops, " << c.frames << " frames";
        // A tween with -1 loops has no completion, so it stays active however many frames have
        // run.
        EXPECT_EQ(t.isActive(), c.completions == 0);
        // The endless cases would go on writing to this round's `x` and `done` after they are
        // gone, so the tween is killed before the next round.
        t.kill();
        frames(1);
    }
}

// The timeline: "a" runs from 0 to 0.5 s and "b" starts with it, the interval lasts until 0.8 s,
// the callback sits there, and "c" fills 0.8 to 1.0 s. The inserted callback at 0.1 s fires in
// frame 3 although it was added last.
TEST_F(TweenTest, SequenceStepsStartAndEndWhereTheyArePlaced) {
    const int64_t start = frame();
    float a = 0, b = 0, c = 0;
    Sequence seq =
        tweens.sequence()
            .append(tweenOf(a, 1, 0.5f).onComplete(note("a", start)))
            .join(tweenOf(b, 1, 0.2f).onComplete(note("b", start)))
            .appendInterval(0.3f)
            .appendCallback([&] {
                note("callback", start)();
                c = 0.5f;  // the next step starts from here
            })
            .append(tweenOf(c, 1, 0.2f).setEase(Ease::Linear).onComplete(note("c", start)))
            .insertCallback(0.1f, note("inserted", start))
            .onComplete(note("sequence", start));
    // "b" runs beside "a" and callbacks take no time, so the length is 0.5 + 0.3 + 0.2.
    EXPECT_FLOAT_EQ(seq.duration(), 1.0f);
    frames(27);
    // Frame 27 is 0.9 s, halfway through the last step. It reads its start only after the callback
    // has set 0.5, so it stands at 0.75; a start of 0 would give 0.5.
    EXPECT_NEAR(c, 0.75f, 1e-4f);
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"inserted@3", "b@6", "a@15", "callback@24", "c@30",
                                             "sequence@30"}));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(seq.isActive());
}

// The steps end after 0.4 s, but one step of 2 s crosses nearly all of it. The sequence still has
// to finish "first", run the callback and only then start "second", or "second" would begin from 1
// instead of 5.
TEST_F(TweenTest, ALongFrameStillPlaysASequenceInTimelineOrder) {
    float x = 0;
    std::vector<float> secondSaw;
    tweens.sequence()
        .append(tweenOf(x, 1, 0.2f).onComplete(note("first")))
        .appendCallback([&] {
            note("callback")();
            x = 5;
        })
        .append(tweens
                    .to([&x] { return x; },
                        [&](float v) {
                            secondSaw.push_back(v);
                            x = v;
                        },
                        10, 0.2f)
                    .onComplete(note("second")))
        .onComplete(note("sequence"));
    frames(1);  // the sequence starts
    rt.step(2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "callback", "second", "sequence"}));
    EXPECT_EQ(secondSaw, (std::vector<float>{5, 10}));  // started after the callback ran
}

// Two curves are nested: OutExpo bends the time of the sequence, then the move's own default
// OutQuad bends its progress.
TEST_F(TweenTest, ASequenceCurveBendsItsWholeTimeline) {
    // The heart over a visitor: a move to its resting place inside an OutExpo
    // sequence, and the bubble put one unit lower after the sequence is built.
    Transform& bubble = thing().transform();
    const Vec3 resting{0, 2, 0};
    bubble.setLocalPosition(resting);
    tweens.sequence().append(tweens.localMove(bubble, resting, 1.0f)).setEase(Ease::OutExpo);
    // The move was built while the bubble was already at rest, so it has a distance to cover only
    // because its start is read when the sequence begins. It then runs from y = 1 to y = 2.
    bubble.setLocalPosition(resting - Vec3::up());
    frames(1);
    // OutExpo at 1/30 s is 1 - 2^(-1/3), about 0.206, and OutQuad of that is about 0.370, so y is
    // near 1.370.
    EXPECT_NEAR(bubble.localPosition().y, 1.0f + ease(Ease::OutQuad, ease(Ease::OutExpo, kDt)),
                1e-4f);
    frames(14);
    EXPECT_NEAR(bubble.localPosition().y, 1.0f + ease(Ease::OutQuad, 0.96875f), 1e-4f);
    frames(15);
    EXPECT_EQ(bubble.localPosition(), resting);
}

// One pass is 0.2 + 3.0 + 0.2 = 3.4 s, or 102 frames. Three frames into the fourth pass the fade
// to white is half done, and OutQuad puts the light at about 0.75.
TEST_F(TweenTest, LoopingSequencesReplayTheirSteps) {
    // A planet light: to white, wait, to black, again and again.
    Color light = Color::black();
    int passes = 0;
    auto get = [&light] { return light; };
    auto set = [&light](Color c) { light = c; };
    Sequence blink = tweens.sequence()
                         .append(tweens.to(get, set, Color::white(), 0.2f))
                         .appendInterval(3.0f)
                         .append(tweens.to(get, set, Color::black(), 0.2f))
                         .appendCallback([&] { ++passes; })
                         .setLoops(-1);
    frames(3 * 102 + 3);  // three passes of 3.4 s, then 0.1 s into the fourth
    EXPECT_EQ(passes, 3);
    EXPECT_GT(light.r, 0.5f);  // brightening again
    EXPECT_LT(light.r, 1.0f);
    // The endless blink keeps running during the second half of the test. It touches only `light`
    // and `passes`, so the log below holds the yoyo's entry alone.
    EXPECT_TRUE(blink.isPlaying());

    // Back and forth: the steps play backward on the way home; callbacks only
    // fire going forward.
    float x = 0;
    int reached = 0;
    tweens.sequence()
        .append(tweenOf(x, 1, 0.5f).setEase(Ease::Linear))
        .appendCallback([&] { ++reached; })
        .setLoops(2, LoopType::Yoyo)
        .onComplete(note("yoyo"));
    // Five frames into the way back a third of the path is undone, which leaves 2/3. The callback
    // sits at the turning point and fires once, on the way out.
    frames(20);
    EXPECT_NEAR(x, 2 / 3.0f, 1e-4f);
    frames(10);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"yoyo"}));
}

// Five frames are far short of the 2 s delay, so complete() has to skip the wait as well as the
// motion. The second call meets a finished tween and must not fire the completion again.
TEST_F(TweenTest, CompleteJumpsToTheEndAndFiresTheCompletionOnce) {
    float x = 0;
    int done = 0;
    Tween t = tweenOf(x, 10, 1.0f).setDelay(2.0f).onComplete([&] { ++done; });
    frames(5);  // still waiting
    t.complete();
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t.isActive());
    t.complete();
    frames(60);
    EXPECT_EQ(done, 1);
}

// Only "a" has started when complete() is called. The steps that have not begun still have to
// reach their end values and report, each before the sequence that holds it: "z", then "inner",
// and "outer" last.
TEST_F(TweenTest, CompletingASequenceEndsEveryStepInOrder) {
    float a = 0, b = 0, z = 0;
    Sequence inner = tweens.sequence()
                         .append(tweenOf(z, 3, 0.5f).onComplete(note("z")))
                         .onComplete(note("inner"));
    Sequence outer = tweens.sequence()
                         .append(tweenOf(a, 1, 0.5f).onComplete(note("a")))
                         .append(inner)
                         .append(tweenOf(b, 2, 0.5f).onComplete(note("b")))
                         .appendCallback(note("callback"))
                         .onComplete(note("outer"));
    frames(5);
    outer.complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(z, 3.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "z", "inner", "b", "callback", "outer"}));
    EXPECT_FALSE(inner.isActive());
    // Longer than the whole 1.5 s sequence, so a step that was still scheduled would show up as a
    // seventh entry.
    frames(60);
    EXPECT_EQ(log.size(), 6u);
}

// An endless loop has no final value, so the pass in progress decides. Frame 20 is in the second
// pass and frame 35, at 1.167 s, in the third, which for Yoyo runs forward again and ends at 1.
TEST_F(TweenTest, CompletingAnEndlessLoopEndsTheLoopInProgress) {
    struct Case {
        LoopType type;
        int frames;
        float value;
    };
    const Case cases[] = {
        {LoopType::Restart, 20, 1},  // second pass: ends at the end
        {LoopType::Yoyo, 20, 0},     // second pass runs home: ends at the start
        {LoopType::Yoyo, 35, 1},
    };
    for (const Case& c : cases) {
        float x = 0;
        int done = 0;
        Tween t = tweenOf(x, 1, 0.5f).setLoops(-1, c.type).onComplete([&] { ++done; });
        frames(c.frames);
        t.complete();
        EXPECT_EQ(x, c.value) << c.frames;
        EXPECT_EQ(done, 1) << c.frames;
        frames(20);
        EXPECT_EQ(x, c.value) << c.frames;
    }
}

// Unlike complete(), kill() neither moves the value to its end nor fires the completion. With
// OutQuad x stays at about 5.56 after 10 of 30 frames.
TEST_F(TweenTest, KillStopsWhereItIsAndLeavesAnInertHandle) {
    float x = 0;
    int done = 0;
    Tween t = tweenOf(x, 10, 1.0f).onComplete([&] { ++done; });
    frames(10);
    const float stoppedAt = x;
    t.kill();
    frames(40);
    EXPECT_EQ(x, stoppedAt);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(t.isActive());
    // Every call on a finished or empty handle is safe and does nothing.
    t.setEase(Ease::Linear).onComplete([&] { ++done; }).complete();
    // A handle that was not given a tween has to accept the same calls as one whose tween is over.
    Tween none;
    none.setLoops(3).complete();
    EXPECT_FALSE(none.isPlaying());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, ACallbackThatKillsItsSequenceStopsTheRestOfIt) {
    // Declared before it is built, because the callback refers to the handle and must find the
    // finished sequence in it when it runs.
    Sequence seq;
    seq = tweens.sequence()
              .appendCallback(note("first"))
              .appendInterval(0.2f)
              .appendCallback([&] {
                  note("kill")();
                  seq.kill();
              })
              .appendInterval(0.1f)
              .appendCallback(note("never"))
              .onComplete(note("never completes"));
    // The first callback sits at time 0, so this frame already fires it.
    frames(1);
    // This step passes 0.2 s and 0.3 s, so the kill takes effect while the sequence is partway
    // through its timeline. The later callback and the completion must be dropped within the same
    // step.
    rt.step(1.0f);  // one frame across all of it
    EXPECT_EQ(log, (std::vector<std::string>{"first", "kill"}));
    EXPECT_FALSE(seq.isActive());
}

// Tweens that end in the same frame complete in the order they were made.
TEST_F(TweenTest, CompletionsMayStartAndKillOtherTweens) {
    const int64_t start = frame();
    float a = 0, b = 0, c = 0;
    // Its completion is logged before the callback of "a" runs, so the kill there finds a finished
    // tween and "b@15" stays in the log.
    Tween second = tweenOf(b, 1, 0.5f).onComplete(note("b", start));
    tweenOf(a, 1, 0.5f).onComplete([&] {
        note("a", start)();
        second.kill();  // due in this same frame: it must not complete
        // Made inside frame 15, so it counts from that frame and ends in frame 30, not 29.
        tweenOf(c, 1, 0.5f).onComplete(note("c", start));
    });
    // `second` was made first, so it completes first; make another pair the other way round.
    float d = 0, e = 0;
    // Filled in after the callback that refers to it is made, but before a frame runs. "d" was
    // made earlier and completes first, so its kill reaches `late` in time and "e" is missing from
    // the log.
    Tween late;
    tweenOf(d, 1, 0.5f).onComplete([&] {
        note("d", start)();
        late.kill();
    });
    late = tweenOf(e, 1, 0.5f).onComplete(note("e", start));
    frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"b@15", "a@15", "d@15", "c@30"}));
    EXPECT_EQ(c, 1.0f);
}

// Transform tweens are found by the address of their transform, with no call to setTarget(). The
// result is the number of tweens ended: two for `a`, one for `b`.
TEST_F(TweenTest, KillTargetStopsOrCompletesTheTweensOfOneTarget) {
    Transform& a = thing().transform();
    Transform& b = other().transform();
    tweens.localMove(a, {5, 0, 0}, 1.0f).onComplete(note("a move"));
    tweens.scale(a, 2.0f, 1.0f).onComplete(note("a scale"));
    tweens.localMove(b, {0, 5, 0}, 1.0f).onComplete(note("b move"));
    frames(10);
    const Vec3 aAt = a.localPosition();
    EXPECT_EQ(tweens.killTarget(&a), 2);
    frames(5);
    EXPECT_EQ(a.localPosition(), aAt);
    EXPECT_GT(b.localPosition().y, 0.0f);
    // With `true` the tween jumps to its end and reports its completion; the plain call above
    // ended the tweens of `a` where they stood, without a report.
    EXPECT_EQ(tweens.killTarget(&b, true), 1);
    EXPECT_EQ(b.localPosition(), (Vec3{0, 5, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"b move"}));
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, TweensOfADestroyedObjectStopWithoutTouchingIt) {
    struct Fader : Component {
        float alpha = 1;
    };
    Object& doomed = thing();
    // Taken while the transform exists. Later it serves only as an address to look up, since the
    // object behind it is gone by then.
    const void* doomedTransform = &doomed.transform();
    Fader& fader = doomed.addComponent<Fader>();
    Tween move = tweens.localMove(doomed.transform(), {1, 2, 3}, 1.0f).onComplete(note("move"));
    Sequence seq = tweens.sequence()
                       .append(tweens.scale(doomed.transform(), 3.0f, 0.5f))
                       .appendCallback(note("callback"))
                       .onComplete(note("sequence"));
    // The lambdas hold a bare reference that says nothing about the component's lifetime.
    // setTarget() is what ties the tween to the component and lets it stop when the object is
    // destroyed.
    Tween fade =
        tweens.to([&fader] { return fader.alpha; }, [&fader](float v) { fader.alpha = v; }, 0, 1.0f)
            .setTarget(fader)
            .onComplete(note("fade"));
    frames(5);
    doomed.destroy();
    frames(1);  // gone at the end of this frame
    // Enough frames for each of these to have finished, so a step or callback that survived the
    // object would appear in the log.
    frames(40);
    move.complete();
    EXPECT_EQ(tweens.killTarget(doomedTransform, true), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(move.isActive());
    EXPECT_FALSE(seq.isActive());
    EXPECT_FALSE(fade.isActive());
    EXPECT_EQ(tweens.activeCount(), 0u);
}

// A time scale of 0 stops `scaled`, while the unscaled tween finishes its second. The paused one
// is active but not playing, and after play() it needs its full 30 frames because the pause did
// not count.
TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsPausedAndPausedTweensHold) {
    float scaled = 0, unscaled = 0, held = 0;
    tweenOf(scaled, 1, 1.0f);
    tweenOf(unscaled, 1, 1.0f).setUnscaled().onComplete(note("unscaled"));
    Tween pausable = tweenOf(held, 1, 1.0f).setUnscaled();
    pausable.pause();
    rt.time().timeScale = 0;
    frames(30);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_EQ(held, 0.0f);
    EXPECT_TRUE(pausable.isActive());
    EXPECT_FALSE(pausable.isPlaying());
    pausable.play();
    frames(30);
    EXPECT_EQ(held, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"unscaled"}));
}

// move() works in world space: with the parent at x = 10 the child has to reach local x = -9.
// Scale and rotation are checked against local values.
TEST_F(TweenTest, TransformTweensReachTheirEndValues) {
    Transform& t = thing().transform();
    Transform& parent = other().transform();
    t.setParent(&parent);
    parent.setLocalPosition({10, 0, 0});
    tweens.move(t, {1, 2, 3}, 0.5f);
    tweens.scale(t, Vec3{2, 3, 4}, 0.5f);
    tweens.localRotate(t, {0, 90, 0}, 0.5f);
    frames(15);
    EXPECT_NEAR(distance(t.position(), {1, 2, 3}), 0.0f, 1e-5f);
    EXPECT_EQ(t.localScale(), (Vec3{2, 3, 4}));
    EXPECT_TRUE(t.localRotation().approxEquals(Quat::euler(0, 90, 0)));

    tweens.localRotate(t, {0, 0, 0}, 0.5f).setEase(Ease::Linear);
    frames(8);  // just past halfway: the short way back, through 45 degrees
    // Eight of 15 frames undo 48 of the 90 degrees, which leaves 42.
    EXPECT_NEAR(t.localEulerAngles().y, 42.0f, 0.01f);
}

// The punch is an offset from the resting scale that returns to zero, so the scale peaks near 2 +
// 1 = 3 and must end on exactly 2. The crest is caught from per-frame samples, hence the
// tolerance.
TEST_F(TweenTest, APunchSpringsOutAndSettlesWhereItWas) {
    Transform& t = thing().transform();
    t.setLocalScale({2, 2, 2});
    float widest = 0, narrowest = 10;
    tweens.punchScale(t, {1, 1, 1}, 0.4f, 1, 1).onComplete(note("done"));
    for (int i = 0; i < 12; ++i) {
        frames(1);
        widest = std::max(widest, t.localScale().x);
        narrowest = std::min(narrowest, t.localScale().x);
    }
    EXPECT_NEAR(widest, 3.0f, 0.02f);  // out by the punch (crest at 0.1 s, frame 3)
    EXPECT_LT(narrowest, 1.7f);        // back past the rest with elasticity 1
    EXPECT_EQ(t.localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));

    // Elasticity 0 never swings below the rest.
    narrowest = 10;
    tweens.punchScale(t, {1, 1, 1}, 0.4f, 3, 0);
    for (int i = 0; i < 12; ++i) {
        frames(1);
        narrowest = std::min(narrowest, t.localScale().x);
    }
    // No tolerance here: with elasticity 0 not even rounding may push the scale below its rest.
    EXPECT_GE(narrowest, 2.0f);
}

// Twelve frames in all. At the sixth, x is half of 4 and the hop adds its full 1.5 to y; at the
// landing that height must be gone exactly.
TEST_F(TweenTest, AJumpHopsOverTheStraightPathAndLands) {
    Transform& t = thing().transform();
    tweens.localJump(t, {4, 0, 0}, 1.5f, 1, 0.4f).setEase(Ease::Linear);
    frames(6);
    EXPECT_NEAR(t.localPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(t.localPosition().y, 1.5f, 1e-4f);  // the top of the hop, halfway
    frames(6);
    EXPECT_EQ(t.localPosition(), (Vec3{4, 0, 0}));
}

// Each step has to read the current colour and replace only its alpha. A tween that kept the
// colour from its start would turn the green of 0.5 back to 0.
TEST_F(TweenTest, AFadeChangesOnlyTheOpacity) {
    Color tint{1, 0, 0, 1};
    tweens.fade([&] { return tint; }, [&](Color c) { tint = c; }, 0, 1.0f);
    frames(10);
    tint.g = 0.5f;  // someone else recolours the label meanwhile
    frames(20);
    EXPECT_EQ(tint, (Color{1, 0.5f, 0, 0}));
}

// A sequence needs steps that have not started, have a finite length and belong to no other
// sequence. Breaking this throws while building instead of producing an odd timeline later.
TEST_F(TweenTest, MisplacedStepsAreProgrammingErrors) {
    float x = 0;
    Tween started = tweenOf(x, 1, 1.0f);
    frames(1);
    EXPECT_THROW(tweens.sequence().append(started), std::logic_error);
    EXPECT_THROW(tweens.sequence().append(tweenOf(x, 1, 1.0f).setLoops(-1)), std::logic_error);
    Tween step = tweenOf(x, 1, 1.0f);
    // The handle of this sequence is dropped at once, yet the sequence keeps its step, so
    // appending the step again or delaying it throws.
    tweens.sequence().append(step);
    EXPECT_THROW(tweens.sequence().append(step), std::logic_error);
    EXPECT_THROW(step.setDelay(1.0f), std::logic_error);
    Sequence playing = tweens.sequence().appendInterval(1.0f);
    // One frame starts the sequence, and from then on its timeline is closed to new steps.
    frames(1);
    EXPECT_THROW(playing.appendCallback([] {}), std::logic_error);
}

}  // namespace
