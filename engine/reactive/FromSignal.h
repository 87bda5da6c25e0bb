#pragma once
// The runtime's own signals (application paused, quitting) as streams, so they
// compose with the operators. The signal must outlive every subscribe() on the
// stream; subscriptions themselves may outlive it.

#include <type_traits>

#include "engine/core/Signal.h"
#include "engine/reactive/Observable.h"

namespace engine {

template <class A>
Observable<A> fromSignal(Signal<A>& signal) {
    static_assert(!std::is_reference_v<A>, "fromSignal carries values, not references");
    Signal<A>* source = &signal;
    return Observable<A>([source](Observer<A> down) {
        return source->connect([next = down.onNext](A value) { next(value); });
    });
}

inline Observable<Unit> fromSignal(Signal<>& signal) {
    Signal<>* source = &signal;
    return Observable<Unit>([source](Observer<Unit> down) {
        return source->connect([next = down.onNext] { next(Unit{}); });
    });
}

}  // namespace engine
