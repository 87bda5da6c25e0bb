/*
 * Forwards each request to the clock, timer queue or frame list of whichever runtime is current at
 * the moment of the call, and keeps no state of its own.
 */
#include "engine/reactive/ReactiveClock.h"

#include "engine/core/RuntimeParts.h"
#include "engine/core/Time.h"
#include "engine/core/TimerQueue.h"
#include "engine/core/UpdateList.h"

namespace engine {

double ReactiveClock::now() {
    return timeOf(currentRuntime()).time;
}

Subscription ReactiveClock::schedule(double dueSeconds, double periodSeconds,
                                     std::function<void()> tick) {
    // One runtime supplies both the queue and the time.
    Runtime& runtime = currentRuntime();
    return timersOf(runtime).add(timeOf(runtime).time, dueSeconds, periodSeconds, std::move(tick));
}

Subscription ReactiveClock::everyFrame(std::function<void()> callback) {
    return frameUpdatesOf(currentRuntime()).add(std::move(callback));
}

}  // namespace engine
