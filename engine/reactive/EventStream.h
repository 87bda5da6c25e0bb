#pragma once
// A hot push stream: push() hands the value to the current subscribers in
// subscription order; nobody subscribing later hears it (no replay). A component
// publishes one as a field with the suffix `Sbj` and an accessor `On<Event>()`
// returning asObservable(), so that only its owner can push.
//
// A push made by a subscriber while a push is being delivered waits until that
// one has reached everyone, so every subscriber hears the values in push order.
// An outer push() returns once everything queued has been delivered; a push made
// inside a subscriber returns at once, with its value still queued.

#include <functional>
#include <memory>

#include "engine/core/Subscription.h"
#include "engine/reactive/Broadcast.h"
#include "engine/reactive/Observable.h"

namespace engine {

template <class T = Unit>
class EventStream {
public:
    EventStream() = default;
    EventStream(const EventStream&) = delete;
    EventStream& operator=(const EventStream&) = delete;

    void push(const T& value = T{}) {
        auto list = subscribers_;  // a subscriber may destroy this stream's owner
        list->next(value);
    }

    // The stream as subscribers see it. It outlives the stream safely: once the
    // stream is gone it delivers nothing.
    Observable<T> asObservable() const {
        std::weak_ptr<detail::Broadcast<T>> weak = subscribers_;
        return Observable<T>([weak](Observer<T> observer) {
            auto list = weak.lock();
            return list ? list->add(std::move(observer)) : Subscription();
        });
    }

    Subscription subscribe(std::function<void(const T&)> onNext,
                           std::function<void()> onCompleted = {}) const {
        return asObservable().subscribe(std::move(onNext), std::move(onCompleted));
    }

    std::size_t subscriberCount() const { return subscribers_->size(); }

private:
    std::shared_ptr<detail::Broadcast<T>> subscribers_ = detail::Broadcast<T>::make();
};

}  // namespace engine
