/*
 * Tweens a rectangle's anchored x and keeps the y it has at each step, holding on to the tween so
 * the next call can stop it.
 */
#include "game/ui/SlideX.h"

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace lumenhall {

void SlideX::to(engine::RectTransform* rect, float x) {
    // Killed before the null test, so a call without a rectangle still stops a running slide.
    tween_.kill();
    if (!rect) return;
    tween_ = engine::tweensOf(rect->object().runtime())
                 .to([rect] { return rect->anchoredPosition().x; },
                     [rect](float v) {
                         rect->setAnchoredPosition({v, rect->anchoredPosition().y});
                     },
                     x, kSeconds)
                 .setTarget(*rect);
}

}  // namespace lumenhall
