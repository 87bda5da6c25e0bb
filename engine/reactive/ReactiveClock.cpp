#include "engine/reactive/ReactiveClock.h"

#include "engine/core/Runtime.h"

namespace engine {

double ReactiveClock::now() {
    return Runtime::current().time().time;
}

Subscription ReactiveClock::schedule(double dueSeconds, double periodSeconds,
                                     std::function<void()> tick) {
    Runtime& runtime = Runtime::current();
    return runtime.timers().add(runtime.time().time, dueSeconds, periodSeconds, std::move(tick));
}

Subscription ReactiveClock::everyFrame(std::function<void()> callback) {
    return Runtime::current().frameUpdates().add(std::move(callback));
}

}  // namespace engine
