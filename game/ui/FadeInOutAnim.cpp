/*
 * Moves a graphic's opacity by one fixed step per update, turning round at 0 and at 1.
 */
#include "game/ui/FadeInOutAnim.h"

#include "engine/core/Object.h"
#include "engine/reactive/TimeStreams.h"
#include "engine/ui/Graphic.h"

namespace lumenhall {

void FadeInOutAnim::awake() {
    if (!text) text = object().getComponent<engine::Graphic>();
    if (engine::Graphic* graphic = text.get()) {
        alphaNow = graphic->alpha();
        isIn = alphaNow == 0;
    }
}

void FadeInOutAnim::start() {
    engine::everyUpdate().subscribe([this](const int64_t&) { step(); }).addTo(*this);
}

void FadeInOutAnim::step() {
    alphaNow += isIn ? speed : -speed;
    // The clamp keeps an overshoot out of the graphic. At a speed of 0.05 a full ramp takes about
    // 20 updates.
    if (alphaNow <= 0) {
        alphaNow = 0;
        isIn = true;
    } else if (alphaNow >= 1) {
        alphaNow = 1;
        isIn = false;
    }
    if (engine::Graphic* graphic = text.get()) graphic->setAlpha(alphaNow);
}

}  // namespace lumenhall
