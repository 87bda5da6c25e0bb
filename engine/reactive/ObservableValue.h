#pragma once
// A value holder that tells its subscribers about every change: setValue()
// notifies each subscriber in subscription order, also when the new value equals
// the old one, and a new subscriber receives the current value at once, inside
// subscribe(). Add distinctUntilChanged() where only real changes matter.
//
// A value set by a subscriber during a notification is delivered after the
// current one has reached everyone, so each subscriber sees the values in the
// order they were set and the last it sees is the current value.

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Subscription.h"
#include "engine/reactive/Broadcast.h"
#include "engine/reactive/Observable.h"

namespace engine {

template <class T>
class ObservableValue {
public:
    explicit ObservableValue(T initial = T{})
        : state_(std::make_shared<State>(std::move(initial))) {}
    ObservableValue(const ObservableValue&) = delete;
    ObservableValue& operator=(const ObservableValue&) = delete;

    const T& value() const { return state_->value; }

    void setValue(T value) {
        auto state = state_;  // a subscriber may destroy this holder's owner
        state->value = std::move(value);
        state->subscribers->next(state->value);
    }

    // Subscribers receive the value current when they subscribe, then every set.
    // Once the holder is gone the stream delivers nothing.
    Observable<T> asObservable() const {
        std::weak_ptr<State> weak = state_;
        return Observable<T>([weak](Observer<T> observer) {
            auto state = weak.lock();
            if (!state) return Subscription();
            return state->subscribers->add(std::move(observer), std::optional<T>(state->value));
        });
    }

    Subscription subscribe(std::function<void(const T&)> onNext,
                           std::function<void()> onCompleted = {}) const {
        return asObservable().subscribe(std::move(onNext), std::move(onCompleted));
    }

    std::size_t subscriberCount() const { return state_->subscribers->size(); }

private:
    struct State {
        explicit State(T initial) : value(std::move(initial)) {}
        T value;
        std::shared_ptr<detail::Broadcast<T>> subscribers = detail::Broadcast<T>::make();
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
