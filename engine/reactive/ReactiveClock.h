#pragma once
// Where the reactive layer meets the frame: scaled time and the two schedulers
// its time-based streams run on, always those of the current runtime. Kept out
// of Observable.h so that stream headers do not pull in the whole runtime.

#include <functional>

#include "engine/core/Subscription.h"

namespace engine {

struct ReactiveClock {
    // Seconds of scaled time since the runtime started (stops while time scale is 0).
    static double now();
    // A timer on scaled time: first `dueSeconds` from now, then every
    // `periodSeconds` if that is > 0. Fires in the timers phase of the frame.
    static Subscription schedule(double dueSeconds, double periodSeconds,
                                 std::function<void()> tick);
    // Once per frame in the per-frame phase, after everything registered earlier.
    static Subscription everyFrame(std::function<void()> callback);
};

}  // namespace engine
