/*
 * Sets a UI group's opacity from the time since it was enabled, counted in unscaled seconds so
 * that slowed or paused game time does not hold up the pulse.
 */
#include "game/ui/PulseAlpha.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RuntimeParts.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/ui/UiGroup.h"

namespace lumenhall {

float PulseAlpha::alphaAt(float t) const {
    if (t < delaySec) return 0;
    const float since = t - delaySec;
    // The wave starts at its peak: with the defaults the pulse is 1 at first and 0.45 half a
    // period later, at 0.8 s.
    const float wave = 0.5f + 0.5f * std::cos(since / periodSec * 2 * engine::kPi);
    const float pulse = low + (high - low) * wave;
    return fadeInSec > 0 ? pulse * std::min(1.0f, since / fadeInSec) : pulse;
}

void PulseAlpha::onEnable() {
    shownFor_ = 0;
    if (engine::UiGroup* g = group.get()) g->alpha = alphaAt(0);
}

void PulseAlpha::update() {
    shownFor_ += engine::timeOf(runtime()).unscaledDeltaTime;
    if (engine::UiGroup* g = group.get()) g->alpha = alphaAt(shownFor_);
}

}  // namespace lumenhall
