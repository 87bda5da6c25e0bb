#pragma once
// Streams made by the clock and the frame loop of the current runtime. Each item
// is a running count from 0, kept per subscription. All are on scaled time and
// fire in the timers phase of the frame, except everyUpdate(), which runs in the
// per-frame phase. A repeating timer that fell behind (a long frame) fires once
// for each period it missed, so counts stay exact.

#include <cstdint>

#include "engine/reactive/Observable.h"

namespace engine {

// One item `dueSeconds` from subscription, then the end. A due time of 0 or less
// fires in the next timers phase (this frame's, when subscribed before it).
Observable<int64_t> timer(double dueSeconds);
// An item every `periodSeconds` (> 0), the first one period from subscription.
Observable<int64_t> interval(double periodSeconds);
// The first item `dueSeconds` from subscription, then one every `periodSeconds` (> 0).
Observable<int64_t> timer(double dueSeconds, double periodSeconds);

// The per-frame stream: one item per frame in the per-frame phase, in
// registration order with the components' per-frame hooks. A subscription made
// during that phase gets its first item in the next frame.
Observable<int64_t> everyUpdate();

}  // namespace engine
