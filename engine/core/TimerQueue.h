#pragma once
// One-shot and repeating timers on scaled time. Due timers fire in due-time
// order once per frame; a repeating timer that fell behind fires once for each
// period it missed, so counts stay exact when a frame is long.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Subscription.h"

namespace engine {

class TimerQueue {
public:
    using Callback = std::function<void()>;

    // Fires at `now + dueSeconds`, then every `periodSeconds` if that is > 0.
    Subscription add(double now, double dueSeconds, double periodSeconds, Callback callback);
    // Fires every timer due at or before `now`.
    void advance(double now);
    std::size_t size() const { return timers_->size(); }

private:
    struct Timer {
        double period;
        // Shared so a repeat keeps one callback (and its state) across ticks, and
        // a callback that cancels its own timer is not destroyed while it runs.
        std::shared_ptr<Callback> callback;
    };
    // (due time, id) orders by due time, then by creation.
    using Key = std::pair<double, uint64_t>;
    std::shared_ptr<std::map<Key, Timer>> timers_ = std::make_shared<std::map<Key, Timer>>();
    // Where each live timer currently sits, for cancellation.
    std::shared_ptr<std::map<uint64_t, double>> dueById_ =
        std::make_shared<std::map<uint64_t, double>>();
    uint64_t nextId_ = 1;
};

}  // namespace engine
