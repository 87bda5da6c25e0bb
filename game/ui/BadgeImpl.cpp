#include "game/ui/BadgeImpl.h"

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/tween/TweenManager.h"

namespace lumenhall {

void BadgeImpl::showBadge(bool on) {
    if (on == isOn) return;
    isOn = on;
    object().setActive(on);
    animBadge(object().activeInHierarchy());
}

void BadgeImpl::animBadge(bool on) {
    // Also when starting: showing the object has already started a pulse from
    // onEnable, and two pulses must not run on one badge.
    engine::tweensOf(runtime()).killTarget(&transform());
    transform().setLocalScale(engine::Vec3::one());
    if (!on) return;
    engine::tweensOf(runtime())
        .scale(transform(), kPulseScale, kPulseHalfSec)
        .setEase(engine::Ease::InOutSine)
        .setLoops(-1, engine::LoopType::Yoyo);
}

void BadgeImpl::onEnable() {
    if (isOn) animBadge(true);
}

void BadgeImpl::onDisable() {
    animBadge(false);
}

}  // namespace lumenhall
