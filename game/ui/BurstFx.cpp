/*
 * Plays a one-shot swell and fade, both lasting durationSec. awake keeps the built scale, play
 * derives both ends of the swell from it, and the end of the scale tween hides the object.
 */
#include "game/ui/BurstFx.h"

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiGroup.h"

namespace lumenhall {

void BurstFx::awake() {
    restScale_ = transform().localScale();
}

void BurstFx::play(engine::Vec3 at) {
    // Activation comes before the scale is set: if awake runs only now, it must still read the
    // built scale.
    object().setActive(true);
    transform().setLocalPosition(at);
    transform().setLocalScale(restScale_ * fromScale);
    // Stops an earlier burst, whose tweens would otherwise work against the new ones on the same
    // object.
    scale_.kill();
    fade_.kill();
    engine::TweenManager& tweens = engine::tweensOf(runtime());
    scale_ = tweens.scale(transform(), restScale_ * toScale, durationSec)
                 .setEase(engine::Ease::OutCubic)
                 .setTarget(transform());
    if (engine::UiGroup* g = group.get()) {
        g->alpha = 1;
        engine::Ref<engine::UiGroup> target(g);
        fade_ = tweens
                    .fromTo(
                        [target](float a) {
                            if (engine::UiGroup* t = target.get()) t->alpha = a;
                        },
                        1.0f, 0.0f, durationSec)
                    .setTarget(*g);
    }
    engine::Ref<engine::Object> self(&object());
    scale_.onComplete([self] {
        if (engine::Object* o = self.get()) o->setActive(false);
    });
}

}  // namespace lumenhall
