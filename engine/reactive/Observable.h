#pragma once
// A cold stream: an Observable is the recipe for a subscription, run afresh by
// every subscribe(). Operators wrap one recipe in another, so each subscription
// has its own operator state (a throttle window, the previous item of a pair),
// and subscribing again starts that state over.
//
// Ending a subscription (dispose(), or the end of the object it was bound to
// with addTo()) is safe from inside any callback, and nothing reaches it
// afterwards. Operators that end by themselves (first, take, takeUntil) end
// their upstream subscriptions at that moment, also when the ending item came
// during the subscribe call itself (the current value of an ObservableValue).
//
// Hot sources are EventStream and ObservableValue; time and frame sources are in
// TimeStreams.h. Everything runs on the frame thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/reactive/Broadcast.h"
#include "engine/reactive/Observer.h"
#include "engine/reactive/ReactiveClock.h"

namespace engine {

template <class T>
class Observable;

namespace detail {

// Scaled time is a sum of float frame times: windows allow for their rounding,
// as the timer queue does.
inline constexpr double kTimeSlack = 1e-6;

// What an operator keeps for one subscription: the downstream observer and the
// upstream subscriptions that end with it.
template <class T>
struct Sink {
    explicit Sink(Observer<T> observer) : down(std::move(observer)) {}
    virtual ~Sink() = default;

    Observer<T> down;
    std::vector<Subscription> links;
    bool done = false;      // nothing more goes downstream
    bool released = false;  // the downstream ended the subscription itself

    void next(const T& value) {
        if (!done) down.onNext(value);
    }
    void complete() {
        if (done) return;
        done = true;
        endLinks();
        down.onCompleted();
    }
    // The final item and the end together; nothing re-entrant slips in between.
    void last(const T& value) {
        if (done) return;
        done = true;
        down.onNext(value);
        endLinks();
        if (!released) down.onCompleted();
    }
    void release() {
        released = true;
        done = true;
        endLinks();
    }
    virtual void endLinks() {
        auto ending = std::move(links);
        links.clear();
        for (auto& s : ending) s.dispose();
    }
};

// Subscribes the sink to `source`. When the sink finished during that call, the
// new upstream subscription ends at once instead of being kept.
template <class S, class U>
void link(const std::shared_ptr<S>& sink, const Observable<U>& source, Observer<U> observer) {
    if (sink->done) return;
    Subscription upstream = source.subscribe(std::move(observer));
    if (sink->done) {
        upstream.dispose();
    } else {
        sink->links.push_back(std::move(upstream));
    }
}

// The handle handed downstream holds the sink weakly: the sources own their
// observers, and through them the sinks, for as long as they can deliver.
template <class S>
Subscription handle(const std::shared_ptr<S>& sink) {
    std::weak_ptr<S> weak = sink;
    return Subscription([weak] {
        if (auto s = weak.lock()) s->release();
    });
}

template <class T>
struct RepeatSink;
template <class T>
struct ShareState;

}  // namespace detail

template <class T>
class Observable {
public:
    using ValueType = T;
    using SubscribeFn = std::function<Subscription(Observer<T>)>;

    // An empty stream: never delivers, never ends.
    Observable() = default;
    explicit Observable(SubscribeFn subscribeFn)
        : subscribe_(std::make_shared<const SubscribeFn>(std::move(subscribeFn))) {}

    Subscription subscribe(Observer<T> observer) const {
        if (!observer.onNext) observer.onNext = [](const T&) {};
        if (!observer.onCompleted) observer.onCompleted = [] {};
        if (!subscribe_) return Subscription();
        return (*subscribe_)(std::move(observer));
    }
    Subscription subscribe(std::function<void(const T&)> onNext,
                           std::function<void()> onCompleted = {}) const {
        return subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }

    // Items for which `pred` holds.
    Observable filter(std::function<bool(const T&)> pred) const {
        Observable source = *this;
        return Observable([source, pred](Observer<T> down) {
            return source.subscribe(Observer<T>{[pred, next = down.onNext](const T& v) {
                                                    if (pred(v)) next(v);
                                                },
                                                down.onCompleted});
        });
    }

    // Each item mapped through `fn`.
    template <class F>
    auto select(F fn) const {
        using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
        Observable source = *this;
        return Observable<U>([source, fn](Observer<U> down) {
            return source.subscribe(Observer<T>{
                [fn, next = down.onNext](const T& v) mutable { next(fn(v)); }, down.onCompleted});
        });
    }

    Observable<Unit> asUnit() const {
        return select([](const T&) { return Unit{}; });
    }

    // The first `count` items, then the end; the upstream subscription ends with
    // the last of them.
    Observable take(int count) const {
        Observable source = *this;
        return Observable([source, count](Observer<T> down) {
            struct State : detail::Sink<T> {
                using detail::Sink<T>::Sink;
                int left = 0;
            };
            auto sink = std::make_shared<State>(std::move(down));
            sink->left = count;
            if (count <= 0) {
                sink->complete();
                return Subscription();
            }
            detail::link(sink, source,
                         Observer<T>{[sink](const T& v) {
                                         if (sink->done) return;
                                         if (--sink->left == 0) {
                                             sink->last(v);
                                         } else {
                                             sink->next(v);
                                         }
                                     },
                                     [sink] { sink->complete(); }});
            return detail::handle(sink);
        });
    }

    // The first item, then the end.
    Observable first() const { return take(1); }
    // The first item for which `pred` holds, then the end.
    Observable first(std::function<bool(const T&)> pred) const { return filter(pred).take(1); }

    // Everything after the first `count` items.
    Observable skip(int count) const {
        Observable source = *this;
        return Observable([source, count](Observer<T> down) {
            return source.subscribe(
                Observer<T>{[left = count, next = down.onNext](const T& v) mutable {
                                if (left > 0) {
                                    --left;
                                    return;
                                }
                                next(v);
                            },
                            down.onCompleted});
        });
    }

    // Items that differ from the one before them (the first always passes).
    Observable distinctUntilChanged() const {
        Observable source = *this;
        return Observable([source](Observer<T> down) {
            return source.subscribe(Observer<T>{
                [previous = std::optional<T>(), next = down.onNext](const T& v) mutable {
                    if (previous && *previous == v) return;
                    previous = v;
                    next(v);
                },
                down.onCompleted});
        });
    }

    // A sliding window of two, step one: each item after the first comes out as
    // {previous, current}. A new subscription starts with an empty window.
    Observable<std::pair<T, T>> pairwise() const {
        using Pair = std::pair<T, T>;
        Observable source = *this;
        return Observable<Pair>([source](Observer<Pair> down) {
            return source.subscribe(Observer<T>{
                [previous = std::optional<T>(), next = down.onNext](const T& v) mutable {
                    std::optional<T> before = std::exchange(previous, v);
                    if (before) next(Pair(*before, v));
                },
                down.onCompleted});
        });
    }

    // Items until `other` delivers its first item, then the end (both upstream
    // subscriptions end). `other` completing without an item changes nothing.
    template <class U>
    Observable takeUntil(const Observable<U>& other) const {
        Observable source = *this;
        return Observable([source, other](Observer<T> down) {
            auto sink = std::make_shared<detail::Sink<T>>(std::move(down));
            // The trigger is subscribed first, so within one frame of the per-frame
            // stream it is asked before the source.
            detail::link(sink, other, Observer<U>{[sink](const U&) { sink->complete(); }, {}});
            detail::link(
                sink, source,
                Observer<T>{[sink](const T& v) { sink->next(v); }, [sink] { sink->complete(); }});
            return detail::handle(sink);
        });
    }

    // Items of both streams as they come; the end when both have ended.
    Observable merge(const Observable& other) const {
        Observable source = *this;
        return Observable([source, other](Observer<T> down) {
            struct State : detail::Sink<T> {
                using detail::Sink<T>::Sink;
                int running = 2;
            };
            auto sink = std::make_shared<State>(std::move(down));
            Observer<T> observer{[sink](const T& v) { sink->next(v); },
                                 [sink] {
                                     if (--sink->running == 0) sink->complete();
                                 }};
            detail::link(sink, source, observer);
            detail::link(sink, other, observer);
            return detail::handle(sink);
        });
    }

    // For each item, subscribes to the stream `fn` makes of it and passes on the
    // items of all those streams as they come. Ends when this stream and every
    // inner one have ended.
    template <class F>
    auto selectMany(F fn) const {
        using Inner = std::invoke_result_t<F&, const T&>;
        using U = typename Inner::ValueType;
        struct State : detail::Sink<U> {
            using detail::Sink<U>::Sink;
            std::map<uint64_t, Subscription> inners;
            uint64_t nextId = 0;
            bool outerDone = false;
            void endLinks() override {
                detail::Sink<U>::endLinks();
                auto ending = std::move(inners);
                inners.clear();
                for (auto& entry : ending) entry.second.dispose();
            }
            void completeIfIdle() {
                if (outerDone && inners.empty()) this->complete();
            }
        };
        Observable source = *this;
        return Observable<U>([source, fn](Observer<U> down) {
            auto sink = std::make_shared<State>(std::move(down));
            auto onInnerEnd = [sink](uint64_t id) {
                auto it = sink->inners.find(id);
                if (sink->done || it == sink->inners.end()) return;
                Subscription ended = std::move(it->second);
                sink->inners.erase(it);
                ended.dispose();
                sink->completeIfIdle();
            };
            detail::link(sink, source,
                         Observer<T>{[sink, fn, onInnerEnd](const T& v) mutable {
                                         if (sink->done) return;
                                         uint64_t id = sink->nextId++;
                                         sink->inners.emplace(id, Subscription());
                                         Subscription inner = fn(v).subscribe(
                                             Observer<U>{[sink](const U& u) { sink->next(u); },
                                                         [onInnerEnd, id] { onInnerEnd(id); }});
                                         auto it = sink->inners.find(id);
                                         if (it == sink->inners.end()) {
                                             inner.dispose();  // ended during its subscribe call
                                         } else {
                                             it->second = std::move(inner);
                                         }
                                     },
                                     [sink] {
                                         sink->outerDone = true;
                                         sink->completeIfIdle();
                                     }});
            return detail::handle(sink);
        });
    }

    // Subscribes again each time this stream ends, for as long as the subscription
    // lasts (bind it to an object with addTo to repeat while the object exists).
    // A stream that ends inside its own subscribe call would repeat forever
    // without yielding to the frame; the repeat ends with it instead.
    Observable repeat() const {
        Observable source = *this;
        return Observable([source](Observer<T> down) {
            auto sink = std::make_shared<detail::RepeatSink<T>>(std::move(down), source);
            detail::RepeatSink<T>::run(sink);
            return detail::handle(sink);
        });
    }

    // One upstream subscription for every current subscriber: made when the first
    // subscribes, ended when the last leaves (a later subscriber starts a new
    // one). Call share() once and hand out the result: each call shares anew.
    Observable share() const {
        auto state = std::make_shared<detail::ShareState<T>>(*this);
        return Observable([state](Observer<T> down) { return state->subscribe(std::move(down)); });
    }

    // The first item passes and opens a window of `seconds` of scaled time in
    // which further items are dropped; the first item after the window passes and
    // opens the next one.
    Observable throttle(double seconds) const {
        Observable source = *this;
        return Observable([source, seconds](Observer<T> down) {
            return source.subscribe(Observer<T>{[seconds, opened = std::optional<double>(),
                                                 next = down.onNext](const T& v) mutable {
                                                    double now = ReactiveClock::now();
                                                    if (opened && now < *opened + seconds -
                                                                            detail::kTimeSlack)
                                                        return;
                                                    opened = now;
                                                    next(v);
                                                },
                                                down.onCompleted});
        });
    }

    // An item passes once `seconds` of scaled time have gone by without a newer
    // one; each item restarts the wait. When the stream ends, a waiting item
    // passes at once, then the end.
    Observable debounce(double seconds) const {
        Observable source = *this;
        return Observable([source, seconds](Observer<T> down) {
            struct State : detail::Sink<T> {
                using detail::Sink<T>::Sink;
                std::optional<T> waiting;
                Subscription timer;
                void endLinks() override {
                    detail::Sink<T>::endLinks();
                    Subscription pending = std::move(timer);
                    pending.dispose();
                }
            };
            auto sink = std::make_shared<State>(std::move(down));
            std::weak_ptr<State> weak = sink;
            detail::link(sink, source,
                         Observer<T>{[sink, weak, seconds](const T& v) {
                                         if (sink->done) return;
                                         sink->waiting = v;
                                         sink->timer.dispose();
                                         sink->timer = ReactiveClock::schedule(seconds, 0, [weak] {
                                             auto s = weak.lock();
                                             if (!s || !s->waiting) return;
                                             T item = std::move(*s->waiting);
                                             s->waiting.reset();
                                             s->next(item);
                                         });
                                     },
                                     [sink] {
                                         if (!sink->waiting) {
                                             sink->complete();
                                             return;
                                         }
                                         T item = std::move(*sink->waiting);
                                         sink->waiting.reset();
                                         sink->last(item);
                                     }});
            return detail::handle(sink);
        });
    }

private:
    std::shared_ptr<const SubscribeFn> subscribe_;
};

namespace detail {

template <class T>
struct RepeatSink : Sink<T> {
    RepeatSink(Observer<T> observer, Observable<T> repeated)
        : Sink<T>(std::move(observer)), source(std::move(repeated)) {}

    Observable<T> source;
    bool subscribing = false;
    bool endedWhileSubscribing = false;

    // One round. The next round starts from the end of this one, which comes in a
    // later callback, so rounds never nest on the stack.
    static void run(const std::shared_ptr<RepeatSink>& self) {
        self->subscribing = true;
        self->endedWhileSubscribing = false;
        Subscription round =
            self->source.subscribe(Observer<T>{[self](const T& v) { self->next(v); },
                                               [self] {
                                                   if (self->done) return;
                                                   if (self->subscribing) {
                                                       self->endedWhileSubscribing = true;
                                                       return;
                                                   }
                                                   self->endLinks();
                                                   run(self);
                                               }});
        self->subscribing = false;
        if (self->done) {
            round.dispose();
        } else if (self->endedWhileSubscribing) {
            round.dispose();
            self->complete();
        } else {
            self->links.push_back(std::move(round));
        }
    }
};

template <class T>
struct ShareState : std::enable_shared_from_this<ShareState<T>> {
    explicit ShareState(Observable<T> shared) : source(std::move(shared)) {}
    ~ShareState() { connection.dispose(); }

    Observable<T> source;
    std::shared_ptr<Broadcast<T>> subscribers = Broadcast<T>::make();
    Subscription connection;
    bool connected = false;

    Subscription subscribe(Observer<T> down) {
        Subscription entry = subscribers->add(std::move(down));
        if (!connected) connect();
        // Held strongly: the shared stream may be a temporary, and the last subscriber to
        // leave must still be able to end the upstream subscription. Nothing upstream holds
        // the state, so there is no cycle.
        std::shared_ptr<ShareState> self = this->shared_from_this();
        return Subscription([self, entry]() mutable {
            entry.dispose();
            if (self->connected && self->subscribers->size() == 0) self->disconnect();
        });
    }

    void connect() {
        connected = true;
        std::weak_ptr<ShareState> weak = this->shared_from_this();
        Subscription upstream =
            source.subscribe(Observer<T>{[list = subscribers](const T& v) { list->next(v); },
                                         [weak] {
                                             auto self = weak.lock();
                                             if (!self) return;
                                             self->connected = false;
                                             self->connection = Subscription();
                                             self->subscribers->complete();
                                         }});
        if (connected) {
            connection = std::move(upstream);
        } else {
            upstream.dispose();  // ended during the subscribe call
        }
    }

    void disconnect() {
        connected = false;
        Subscription ending = std::move(connection);
        connection = Subscription();
        ending.dispose();
    }
};

}  // namespace detail

}  // namespace engine
