/*
 * Builds counting streams on top of the clock. Nothing is scheduled until someone subscribes, and
 * each subscription then gets its own sink and its own scheduler entry. The scheduler's callback
 * holds the sink, while the sink's links hold the scheduler's subscription.
 */
#include "engine/reactive/TimeStreams.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/reactive/ReactiveClock.h"

namespace engine {
namespace {

struct CountingSink : detail::Sink<int64_t> {
    using detail::Sink<int64_t>::Sink;
    int64_t count = 0;
};

void requirePeriod(double periodSeconds) {
    // The negated comparison also refuses NaN, which a plain test for <= 0 would let through.
    if (!(periodSeconds > 0))
        throw std::invalid_argument("a repeating timer needs a period above 0 seconds, got " +
                                    std::to_string(periodSeconds));
}

// The sink's only owner is the scheduler's callback: the subscription ends it,
// and with it the sink.
Observable<int64_t> repeating(double dueSeconds, double periodSeconds) {
    // Checked while the stream is being built, so a bad period throws at the caller and not later
    // inside a subscription.
    requirePeriod(periodSeconds);
    return Observable<int64_t>([dueSeconds, periodSeconds](Observer<int64_t> down) {
        auto sink = std::make_shared<CountingSink>(std::move(down));
        // Post-increment hands out the old count: the first tick delivers 0, the second 1.
        sink->links.push_back(ReactiveClock::schedule(dueSeconds, periodSeconds,
                                                      [sink] { sink->next(sink->count++); }));
        return detail::handle(sink);
    });
}

}  // namespace

Observable<int64_t> timer(double dueSeconds) {
    return Observable<int64_t>([dueSeconds](Observer<int64_t> down) {
        auto sink = std::make_shared<detail::Sink<int64_t>>(std::move(down));
        // Period 0 makes this a one-shot timer.
        sink->links.push_back(ReactiveClock::schedule(dueSeconds, 0, [sink] { sink->last(0); }));
        return detail::handle(sink);
    });
}

Observable<int64_t> interval(double periodSeconds) {
    return repeating(periodSeconds, periodSeconds);
}

Observable<int64_t> timer(double dueSeconds, double periodSeconds) {
    return repeating(dueSeconds, periodSeconds);
}

Observable<int64_t> everyUpdate() {
    return Observable<int64_t>([](Observer<int64_t> down) {
        auto sink = std::make_shared<CountingSink>(std::move(down));
        sink->links.push_back(ReactiveClock::everyFrame([sink] { sink->next(sink->count++); }));
        return detail::handle(sink);
    });
}

}  // namespace engine
