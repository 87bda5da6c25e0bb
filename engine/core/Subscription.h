#pragma once
// A handle to something that can be ended: an event subscription, a timer, a
// frame callback. Dropping the handle does not end it; dispose() does, or the
// end of the object it was bound to with addTo().

#include <functional>
#include <memory>

namespace engine {

class Object;
class Component;

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> onDispose)
        : state_(std::make_shared<State>(State{std::move(onDispose)})) {}

    // Ends it; safe to call twice and from inside the callback it guards.
    void dispose() {
        if (!state_ || !state_->onDispose) return;
        auto fn = std::move(state_->onDispose);
        state_->onDispose = nullptr;
        fn();
    }
    bool active() const { return state_ && state_->onDispose != nullptr; }

    // Ends it when the object (or the component's object) is destroyed.
    Subscription& addTo(Object& owner);
    Subscription& addTo(Component& owner);

private:
    struct State {
        std::function<void()> onDispose;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
