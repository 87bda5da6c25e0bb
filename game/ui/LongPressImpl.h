#pragma once
// Tells a long press from a tap: true once the pointer has been held for
// kLongPressSec (while it is still held), false when it is lifted sooner.
// A long press publishes nothing more at its release.

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "engine/input/PointerHandler.h"
#include "engine/reactive/EventStream.h"
#include "engine/reactive/Observable.h"

namespace lumenhall {

class LongPressImpl : public engine::Component, public engine::PointerHandler {
public:
    static constexpr double kLongPressSec = 0.6;

    LongPressImpl() : PointerHandler(engine::kPointerDown | engine::kPointerUp) {}

    bool isLongPressed = false;
    engine::Subscription btnTimer;  // the running one-shot timer, if any
    engine::EventStream<bool> longPressSbj;

    engine::Observable<bool> OnLongPress() const { return longPressSbj.asObservable(); }

    void onPointerDown(const engine::PointerEventData& data) override;
    void onPointerUp(const engine::PointerEventData& data) override;

protected:
    // An inactive object never hears the release: a press it was timing is
    // dropped rather than reported as held. Destruction runs this hook too,
    // which ends the timer with the component.
    void onDisable() override;
};

}  // namespace lumenhall
