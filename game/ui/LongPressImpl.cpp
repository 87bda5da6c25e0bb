/*
 * A press starts a one-shot timer that publishes true when it fires; a release stops it and
 * publishes false if it had not.
 */
#include "game/ui/LongPressImpl.h"

#include "engine/reactive/TimeStreams.h"

namespace lumenhall {

void LongPressImpl::onPointerDown(const engine::PointerEventData&) {
    btnTimer.dispose();
    // Left set, it would silence the release of the next tap.
    isLongPressed = false;
    btnTimer = engine::timer(kLongPressSec).subscribe([this](int64_t) {
        isLongPressed = true;
        longPressSbj.push(true);
    });
}

void LongPressImpl::onPointerUp(const engine::PointerEventData&) {
    btnTimer.dispose();
    if (!isLongPressed) longPressSbj.push(false);
}

void LongPressImpl::onDisable() {
    btnTimer.dispose();
}

}  // namespace lumenhall
