/*
 * Exercises push-based streams end to end: sources pushed by hand, the operators chained on them,
 * and streams driven by the frames of a runtime. A typical test subscribes callbacks that append
 * to a local list, pushes values or steps frames, then compares the whole list, so a lost, doubled
 * or misordered delivery shows. Subscriber counts on the sources show whether a finished or
 * disposed chain has let go of its upstream. The callbacks write to locals captured by reference,
 * which therefore have to outlive the deliveries. Time passes only when a test calls step, so
 * results depend on frame counts and not on the wall clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/reactive/EventStream.h"
#include "engine/reactive/FromSignal.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/reactive/TimeStreams.h"

namespace {

using namespace engine;

using Journal = std::vector<std::string>;
using Ints = std::vector<int>;
using Counts = std::vector<int64_t>;

// Three such frames make 0.1 s and thirty make 1 s; the timer and debounce tests count their
// frames on this.
constexpr float kDt = 1.0f / 30.0f;

// The journal is held by reference and must outlive the subscription, while the tag is copied. Tag
// "a" and value 2 give the entry "a2".
std::function<void(int)> note(Journal& journal, const std::string& tag) {
    return [&journal, tag](int v) { journal.push_back(tag + std::to_string(v)); };
}

// Streams that run on the clock need a runtime; the rest do not mind one.
struct ReactiveTest : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so scenes, time and frame count start afresh
    // here.
    Runtime rt{3};

    void steps(int frames, float dt = kDt) {
        for (int i = 0; i < frames; ++i) rt.step(dt);
    }
};

TEST_F(ReactiveTest, EventStreamReachesCurrentSubscribersInOrderWithoutReplay) {
    EventStream<int> sbj;
    Journal journal;
    sbj.push(1);  // nobody is listening: lost, not kept
    Subscription a = sbj.subscribe(note(journal, "a"));
    Subscription b = sbj.subscribe(note(journal, "b"));
    sbj.push(2);
    // Subscribing through the observable view joins the same list as subscribing directly, so c
    // comes after a and b in the next push.
    Subscription c = sbj.asObservable().subscribe(note(journal, "c"));
    sbj.push(3);
    EXPECT_EQ(journal, (Journal{"a2", "b2", "a3", "b3", "c3"}));
}

TEST_F(ReactiveTest, UnsubscribingInsideACallbackStopsDeliveryAtOnce) {
    EventStream<int> sbj;
    Journal journal;
    // Both handles are declared ahead of the callbacks because the first callback disposes them
    // through captured references.
    Subscription a, b;
    a = sbj.subscribe([&](int v) {
        journal.push_back("a" + std::to_string(v));
        a.dispose();  // itself
        b.dispose();  // a later subscriber, already in this push's list
    });
    b = sbj.subscribe(note(journal, "b"));
    Subscription c = sbj.subscribe(note(journal, "c"));
    // The first push reaches a, which removes itself and b; b is then skipped, yet c still hears
    // 1. The second push finds c alone.
    sbj.push(1);
    sbj.push(2);
    EXPECT_EQ(journal, (Journal{"a1", "c1", "c2"}));
    EXPECT_EQ(sbj.subscriberCount(), 1u);
}

TEST_F(ReactiveTest, PushesFromInsideACallbackArriveInPushOrderAndOnlyToThoseSubscribedBefore) {
    EventStream<int> sbj;
    Journal journal;
    Subscription late;
    Subscription a = sbj.subscribe([&](int v) {
        journal.push_back("a" + std::to_string(v));
        // Without this guard the handler would answer the nested 2 with another 2, and so on
        // without end.
        if (v != 1) return;
        // Subscribing before the nested push is what entitles this subscriber to 2. In the
        // opposite order it would have been added too late for it.
        late = sbj.subscribe(note(journal, "late"));
        // This push is held back until 1 has reached everyone, which is why the journal has b1
        // ahead of a2.
        sbj.push(2);
    });
    Subscription b = sbj.subscribe(note(journal, "b"));
    sbj.push(1);
    // b hears 1 before 2 although 2 was pushed while 1 was on its way to it; the
    // subscriber added while 1 was delivered does not hear 1.
    EXPECT_EQ(journal, (Journal{"a1", "b1", "a2", "b2", "late2"}));
}

TEST_F(ReactiveTest, ObservableValueGivesTheCurrentValueAtOnceThenEverySet) {
    ObservableValue<int> value(5);
    Journal journal;
    // The current value 5 is delivered inside subscribe itself, so a5 is recorded before b exists.
    Subscription a = value.subscribe([&](int v) {
        journal.push_back("a" + std::to_string(v));
        // Reacting to 6 alone keeps the nested set from triggering itself again when 7 comes
        // round.
        if (v == 6) value.setValue(7);  // a set from inside a notification
    });
    EXPECT_EQ(journal, (Journal{"a5"}));
    Subscription b = value.subscribe(note(journal, "b"));
    value.setValue(5);  // equal values notify too
    value.setValue(6);
    // b hears 6 before 7, so the last value it hears is the current one.
    EXPECT_EQ(journal, (Journal{"a5", "b5", "a5", "b5", "a6", "b6", "a7", "b7"}));
    EXPECT_EQ(value.value(), 7);
}

// The startup counter: the first value above 1 starts the game, once.
TEST_F(ReactiveTest, FirstValueAboveAThresholdFiresOnceAndEndsTheSubscription) {
    struct Case {
        int initial;
        // Starting at 0, the sets give 1 and then 2, and 2 is the first value above 1, hence two
        // sets. Zero means the initial value already qualifies.
        int firesAfterSets;  // sets of value + 1 before it fires
    };
    for (Case c : {Case{0, 2}, Case{1, 1}, Case{2, 0}, Case{5, 0}}) {
        SCOPED_TRACE(c.initial);
        // For the starts 2 and 5 the chain fires and completes while subscribe is still running,
        // before the handle is returned.
        ObservableValue<int> counter(c.initial);
        Ints fired;
        bool completed = false;
        Subscription s =
            counter.asObservable()
                .first([](const int& v) { return v > 1; })
                .subscribe([&](int v) { fired.push_back(v); }, [&] { completed = true; });
        for (int i = 0; i < c.firesAfterSets; ++i) {
            // Checked ahead of each set, this catches a stream that fires one value too early.
            EXPECT_TRUE(fired.empty());
            counter.setValue(counter.value() + 1);
        }
        // Starts of 0 and 1 climb to 2, the first passing value; a start of 5 passes as it is, so
        // 5 is what gets delivered.
        EXPECT_EQ(fired, Ints{std::max(c.initial, 2)});
        EXPECT_TRUE(completed);
        EXPECT_EQ(counter.subscriberCount(), 0u);  // the upstream subscription is gone
        // The new value is above the threshold too, so a subscription that had survived would fire
        // a second time here.
        counter.setValue(counter.value() + 1);
        EXPECT_EQ(fired.size(), 1u);
    }
}

TEST_F(ReactiveTest, OperatorsShapeTheItemsAndTheSelfEndingOnesLetGoOfTheirSource) {
    struct Case {
        const char* name;
        // Wrapping each operator chain in one function type lets a single loop run them all
        // against the same input.
        std::function<Observable<int>(Observable<int>)> apply;
        Ints expected;
        // True for chains that complete by themselves after enough items; the others stay
        // subscribed until disposed.
        bool ends;
    };
    // The expected lists all follow from the input 1, 1, 2, 3, 3, 4. The pairs case packs two
    // neighbours into one number, so 2 followed by 3 becomes 23, and six items give five pairs.
    const std::vector<Case> cases = {
        {"filter",
         [](auto o) { return o.filter([](const int& v) { return v % 2 == 0; }); },
         {2, 4},
         false},
        {"select",
         [](auto o) { return o.select([](int v) { return v * 10; }); },
         {10, 10, 20, 30, 30, 40},
         false},
        {"skip", [](auto o) { return o.skip(2); }, {2, 3, 3, 4}, false},
        {"take", [](auto o) { return o.take(3); }, {1, 1, 2}, true},
        {"first", [](auto o) { return o.first(); }, {1}, true},
        {"filter first",
         [](auto o) { return o.filter([](const int& v) { return v > 2; }).first(); },
         {3},
         true},
        {"distinct", [](auto o) { return o.distinctUntilChanged(); }, {1, 2, 3, 4}, false},
        {"pairs",
         [](auto o) { return o.pairwise().select([](auto p) { return p.first * 10 + p.second; }); },
         {11, 12, 23, 33, 34},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventStream<int> sbj;
        Ints seen;
        bool completed = false;
        Subscription s =
            c.apply(sbj.asObservable())
                .subscribe([&](int v) { seen.push_back(v); }, [&] { completed = true; });
        // All six items are pushed even when the chain has ended earlier: take(3) is done after 1,
        // 1, 2, and the remaining pushes must add nothing.
        for (int v : {1, 1, 2, 3, 3, 4}) sbj.push(v);
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(completed, c.ends);
        EXPECT_EQ(sbj.subscriberCount(), c.ends ? 0u : 1u);
    }
}

TEST_F(ReactiveTest, SlidingPairsStartAfreshForANewSubscription) {
    EventStream<int> sbj;
    std::vector<std::pair<int, int>> pairs;
    auto record = [&](const std::pair<int, int>& p) { pairs.push_back(p); };
    // One observable is subscribed twice below, so the remembered previous item has to belong to
    // the subscription and not to the operator.
    Observable<std::pair<int, int>> sliding = sbj.asObservable().pairwise();
    Subscription s = sliding.subscribe(record);
    sbj.push(1);
    sbj.push(2);
    sbj.push(3);
    s.dispose();
    // Nobody listens to this 9. If the window outlived its subscription, a pair such as {3, 4} or
    // {9, 4} would turn up after resubscribing.
    sbj.push(9);
    s = sliding.subscribe(record);
    sbj.push(4);
    sbj.push(5);
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {4, 5}}));
}

TEST_F(ReactiveTest, TakeUntilEndsWhenTheOtherStreamDeliversAndLetsGoOfBoth) {
    EventStream<int> source;
    EventStream<> stop;
    Ints seen;
    bool completed = false;
    Subscription s = source.asObservable()
                         .takeUntil(stop.asObservable())
                         .subscribe([&](int v) { seen.push_back(v); }, [&] { completed = true; });
    source.push(1);
    source.push(2);
    // The item carries no data; its arrival alone completes the chain and drops the subscriptions
    // to both streams.
    stop.push();
    source.push(3);
    EXPECT_EQ(seen, (Ints{1, 2}));
    EXPECT_TRUE(completed);
    EXPECT_EQ(source.subscriberCount(), 0u);
    EXPECT_EQ(stop.subscriberCount(), 0u);
}

TEST_F(ReactiveTest, ShareKeepsOneUpstreamSubscriptionWhileAnyoneListens) {
    EventStream<int> sbj;
    int connects = 0;
    // A hand-made observable whose body runs on every upstream connection, so the counter tells
    // how often share really subscribes.
    Observable<int> counted([&](Observer<int> o) {
        ++connects;
        return sbj.asObservable().subscribe(std::move(o));
    });
    Observable<int> shared = counted.share();
    Journal journal;
    Subscription a = shared.subscribe(note(journal, "a"));
    Subscription b = shared.subscribe(note(journal, "b"));
    sbj.push(1);
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(sbj.subscriberCount(), 1u);
    // With b still listening the upstream connection has to stay, so the next push reaches b
    // without a new connect.
    a.dispose();
    sbj.push(2);
    EXPECT_EQ(sbj.subscriberCount(), 1u);
    b.dispose();
    EXPECT_EQ(sbj.subscriberCount(), 0u);  // the last one left: disconnected
    // Having dropped to zero listeners, the shared stream connects anew for this one, which brings
    // the counter to 2.
    Subscription c = shared.subscribe(note(journal, "c"));
    sbj.push(3);
    EXPECT_EQ(connects, 2);
    EXPECT_EQ(journal, (Journal{"a1", "b1", "b2", "c3"}));
}

// A 16 ms throttle, fed one item per frame, the frames `step` seconds apart.
TEST_F(ReactiveTest, ThrottleLetsTheFirstThroughAndDropsTheRestOfItsScaledWindow) {
    struct Case {
        float step;
        float timeScale;
        Ints passed;  // indices of the five items that got through
    };
    // Item i arrives at i * step * scale. With 10 ms steps, item 1 falls inside the 16 ms window
    // and item 2 at 20 ms passes. At half speed the items are 5 ms apart, so the next to pass is
    // item 4 at 20 ms. At scale 0 the window never runs out.
    for (Case c : {Case{0.010f, 1.0f, {0, 2, 4}}, Case{0.020f, 1.0f, {0, 1, 2, 3, 4}},
                   Case{0.010f, 0.5f, {0, 4}}, Case{0.020f, 0.0f, {0}}}) {
        SCOPED_TRACE(testing::Message() << c.step << " s steps at time scale " << c.timeScale);
        // A runtime per case keeps the time scale and any open window from leaking into the next
        // case.
        Runtime runtime;
        runtime.time().timeScale = c.timeScale;
        EventStream<int> requests;
        Ints passed;
        Subscription s =
            requests.asObservable().throttle(0.016).subscribe([&](int i) { passed.push_back(i); });
        for (int i = 0; i < 5; ++i) {
            // Pushing before stepping puts item 0 at time zero, so the first step already counts
            // towards its window.
            requests.push(i);
            runtime.step(c.step);
        }
        EXPECT_EQ(passed, c.passed);
    }
}

TEST_F(ReactiveTest, DebounceWaitsForAQuietSpellAndEachItemRestartsIt) {
    EventStream<int> shown;
    Ints passed;
    Subscription s =
        shown.asObservable().debounce(0.25).subscribe([&](int v) { passed.push_back(v); });
    shown.push(1);
    steps(3);  // 0.1 s
    // Replaces the pending 1, which would have been due at 0.25 s, and moves the deadline to 0.1 +
    // 0.25 = 0.35 s.
    shown.push(2);
    steps(7);  // 0.333 s: 0.233 s after the second item
    EXPECT_TRUE(passed.empty());
    // The eleventh frame ends at about 0.367 s, the first one past the deadline.
    steps(1);
    EXPECT_EQ(passed, Ints{2});
    // Another second of silence emits nothing more: a quiet spell yields a single item.
    steps(30);
    EXPECT_EQ(passed, Ints{2});
}

TEST_F(ReactiveTest, TimersCountOnScaledTimeFrameByFrame) {
    Counts once, every, offset;
    bool onceCompleted = false;
    Subscription a =
        timer(0.1).subscribe([&](int64_t n) { once.push_back(n); }, [&] { onceCompleted = true; });
    Subscription b = interval(0.1).subscribe([&](int64_t n) { every.push_back(n); });
    // The first argument is the delay to the first tick and the second the period, giving ticks at
    // 0.05, 0.15 and so on up to 0.95 within the first second: ten, as many as the plain interval
    // has by 1.0.
    Subscription c = timer(0.05, 0.1).subscribe([&](int64_t n) { offset.push_back(n); });
    steps(2);
    EXPECT_TRUE(once.empty());
    steps(1);  // t = 0.1
    EXPECT_EQ(once, Counts{0});
    EXPECT_TRUE(onceCompleted);
    steps(27);  // t = 1.0
    EXPECT_EQ(every, (Counts{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(offset, (Counts{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Time moves from 1.0 to 1.35 s, covering the ticks at 1.1, 1.2 and 1.3, so the count goes
    // from 10 to 13.
    rt.step(0.35f);  // a long frame fires each period it covered
    EXPECT_EQ(every.size(), 13u);
    b.dispose();
    steps(30);
    EXPECT_EQ(every.size(), 13u);
    EXPECT_EQ(once, Counts{0});
}

TEST_F(ReactiveTest, DisposingFromInsideATimerCallbackEndsItThere) {
    Counts seen;
    Subscription s;
    // The handle is assigned before any tick can arrive, since ticks come from stepping the
    // runtime; the callback can therefore dispose it.
    s = interval(0.1).select([](int64_t n) { return n * 2; }).subscribe([&](int64_t n) {
        seen.push_back(n);
        if (n == 2) s.dispose();
    });
    // The second tick, doubled to 2, disposes the chain, and the eight periods still due in this
    // same frame must not be delivered.
    rt.step(1.0f);  // ten periods due in one frame
    EXPECT_EQ(seen, (Counts{0, 2}));
}

TEST_F(ReactiveTest, PerFrameStreamRunsInRegistrationOrderWithComponentHooks) {
    struct Ticker : Component {
        explicit Ticker(Journal& j) : journal(j) {}
        Journal& journal;
        void update() override { journal.push_back("component"); }
    };
    Journal journal;
    Subscription before = everyUpdate().subscribe(
        [&](int64_t n) { journal.push_back("before" + std::to_string(n)); });
    rt.scenes().registerScene(
        "S", [&](Scene& s) { s.createObject("Ticker").addComponent<Ticker>(journal); });
    rt.scenes().loadScene("S");
    rt.step(kDt);
    // Its numbering starts at 0 although the earlier subscription is already at 1: frames are
    // counted per subscription. Registered last, it runs behind the component's hook.
    Subscription after =
        everyUpdate().subscribe([&](int64_t n) { journal.push_back("after" + std::to_string(n)); });
    rt.step(kDt);
    EXPECT_EQ(journal, (Journal{"before0", "component", "before1", "component", "after0"}));
}

TEST_F(ReactiveTest, SubscriptionsBoundToADestroyedObjectStopDelivering) {
    rt.scenes().registerScene("S", [](Scene& s) { s.createObject("Holder"); });
    rt.scenes().loadScene("S");
    rt.step(kDt);
    Object& holder = *rt.findObject("Holder");
    struct Idle : Component {};
    Component& part = holder.addComponent<Idle>();

    EventStream<int> sbj;
    ObservableValue<int> value(0);
    Ints heard, values;
    Counts ticks;
    // One stream is bound to a component and two to its object; destroying the object must end all
    // three.
    sbj.subscribe([&](int v) { heard.push_back(v); }).addTo(part);
    // Subscribing records the initial 0 at once, which is why the expected values begin with it.
    value.subscribe([&](int v) { values.push_back(v); }).addTo(holder);
    interval(0.1).subscribe([&](int64_t n) { ticks.push_back(n); }).addTo(holder);

    // Three frames reach 0.1 s and produce the interval's single tick; the second would be due at
    // 0.2 s, after the object is gone.
    steps(3);
    sbj.push(1);
    value.setValue(1);
    holder.destroy();
    sbj.push(2);  // destruction waits for the end of the frame
    // Finishing this frame carries out the destruction, so nothing pushed from here on is heard.
    steps(1);
    sbj.push(3);
    value.setValue(3);
    steps(30);
    EXPECT_EQ(heard, (Ints{1, 2}));
    EXPECT_EQ(values, (Ints{0, 1}));
    EXPECT_EQ(ticks, Counts{0});
    EXPECT_EQ(sbj.subscriberCount(), 0u);
    EXPECT_EQ(value.subscriberCount(), 0u);
}

// A long-lived object that binds one short subscription per event (a press, a visit) keeps
// only the live ones, and still ends those when it goes.
TEST_F(ReactiveTest, ManyEndedBindingsDoNotPileUpOnALongLivedObject) {
    rt.scenes().registerScene("S", [](Scene& s) { s.createObject("Holder"); });
    rt.scenes().loadScene("S");
    rt.step(kDt);
    Object& holder = *rt.findObject("Holder");
    EventStream<int> sbj;
    for (int press = 0; press < 10000; ++press) {
        Subscription s = sbj.subscribe([](int) {}).addTo(holder);
        s.dispose();
    }
    // The limit is far below the 10000 bindings made but above zero, which leaves room for some
    // ended entries to linger.
    EXPECT_LE(holder.boundCount(), 32u);

    // Clearing out ended bindings must not cost the object a live one, so a last subscription is
    // bound and has to end with it.
    Ints heard;
    sbj.subscribe([&](int v) { heard.push_back(v); }).addTo(holder);
    holder.destroy();
    steps(1);
    sbj.push(1);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(sbj.subscriberCount(), 0u);
}

// The pinch gesture: per-frame distances while two fingers are down, paired
// frame to frame; lifting a finger ends the gesture and the next one starts fresh.
TEST_F(ReactiveTest, RepeatedTakeUntilRestartsTheSlidingWindowForEachGesture) {
    int touches = 0;
    float distance = 0;
    // Shared so that the distance branch and the ending branch hang on one per-frame stream and
    // judge the same frames.
    Observable<int64_t> frames = everyUpdate().share();
    std::vector<float> deltas;
    // The filter passes two-finger frames, select reads the distance at that moment, and pairwise
    // turns neighbours into differences. When fewer than two fingers are down the chain completes,
    // and repeat subscribes again, which gives pairwise an empty window.
    Subscription pinch =
        frames.filter([&](const int64_t&) { return touches >= 2; })
            .select([&](int64_t) { return distance; })
            .pairwise()
            .select([](const std::pair<float, float>& p) { return p.second - p.first; })
            .takeUntil(frames.filter([&](const int64_t&) { return touches < 2; }))
            .repeat()
            .subscribe([&](float d) { deltas.push_back(d); });
    // The inputs are set before the step because the chain reads them while the frame runs.
    auto frame = [&](int fingers, float d) {
        touches = fingers;
        distance = d;
        rt.step(kDt);
    };
    frame(2, 100);  // the first two-finger frame emits nothing
    frame(2, 110);
    frame(2, 105);
    frame(1, 0);  // ends the gesture
    frame(0, 0);
    frame(2, 50);  // a fresh window: nothing, not 50 - 105
    frame(2, 60);
    frame(2, 60);
    EXPECT_EQ(deltas, (std::vector<float>{10, -5, 10, 0}));
    pinch.dispose();
    frame(2, 80);
    EXPECT_EQ(deltas.size(), 4u);
}

TEST_F(ReactiveTest, RepeatOfAStreamThatEndsWhileSubscribingEndsInsteadOfSpinning) {
    ObservableValue<int> value(4);
    Ints seen;
    bool completed = false;
    // first() completes during subscribe, because the value is delivered at once. Resubscribing on
    // each completion would loop forever, so the repeat ends after this one pass.
    Subscription s = value.asObservable().first().repeat().subscribe(
        [&](int v) { seen.push_back(v); }, [&] { completed = true; });
    EXPECT_EQ(seen, Ints{4});
    EXPECT_TRUE(completed);
    EXPECT_EQ(value.subscriberCount(), 0u);
}

// The long press of a button: a signal at the press, then from `delay` frames
// after it one every `interval` frames, until the release; each press re-arms.
TEST_F(ReactiveTest, SelectManyRunsOneInnerStreamPerPressUntilItsRelease) {
    EventStream<> down, up;
    const int delay = 3, every = 2;
    // Each press starts its own frame count at 0. After skipping 3, the counts 3, 5, 7 pass the
    // filter, which are the 4th, 6th and 8th frames after the press.
    Observable<Unit> repeats = down.asObservable().selectMany([&](const Unit&) {
        return everyUpdate()
            .skip(delay)
            .filter([=](const int64_t& n) { return (n - delay) % every == 0; })
            .takeUntil(up.asObservable())
            .asUnit();
    });
    // The press itself passes straight through the merge and the repeats follow from the inner
    // streams, so down is subscribed twice.
    Observable<Unit> longPress = down.asObservable().merge(repeats).share();
    std::vector<int64_t> signalFrames;
    auto record = [&](const Unit&) { signalFrames.push_back(rt.time().frameCount); };
    Subscription s = longPress.subscribe(record);

    // The press is recorded at frame count 0. Frames 4 and 6 then signal, and the release after
    // frame 7 comes just before the one due at 8.
    down.push();  // between frames 0 and 1
    steps(7);
    up.push();
    steps(5);  // frames 8 to 12: released, nothing
    // The count starts over: pressed at 12, the first repeat is due four frames later, at 16.
    down.push();
    steps(4);  // frames 13 to 16
    EXPECT_EQ(signalFrames, (std::vector<int64_t>{0, 4, 6, 12, 16}));
    EXPECT_EQ(down.subscriberCount(), 2u);  // the press and the shared inner streams
    // The second press was never released, so disposing has to end a running inner stream along
    // with its subscription to up.
    s.dispose();
    EXPECT_EQ(down.subscriberCount(), 0u);
    EXPECT_EQ(up.subscriberCount(), 0u);
}

TEST_F(ReactiveTest, SignalsOfTheRuntimeBecomeStreams) {
    std::vector<bool> pauses;
    // Repeated reports of the same state are dropped, so the list holds changes only.
    Subscription s = fromSignal(rt.app().paused).distinctUntilChanged().subscribe([&](bool p) {
        pauses.push_back(p);
    });
    rt.app().setPaused(true);
    rt.app().setPaused(false);
    s.dispose();
    rt.app().setPaused(true);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

}  // namespace

namespace {

// The shared stream object dies at the end of the subscribing statement, so the subscription alone
// has to keep the sharing state alive and still disconnect the source when disposed.
TEST(ReactiveShare, TheLastSubscriberLeavingEndsTheUpstreamEvenWhenTheSharedStreamWasATemporary) {
    engine::EventStream<int> source;
    engine::Subscription only = source.asObservable().share().subscribe([](const int&) {});
    EXPECT_EQ(source.subscriberCount(), 1u);
    only.dispose();
    EXPECT_EQ(source.subscriberCount(), 0u);
}

}  // namespace
