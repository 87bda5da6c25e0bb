#include "game/debug/LogSlide.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace lumenhall {

void logSlide(engine::TweenManager& tweens, engine::RectTransform& rect, engine::Vec2 from,
              SlideAxis axis, engine::Vec2 rest, float duration, engine::Ease curve) {
    tweens.killTarget(&rect);
    rect.setAnchoredPosition(from);
    engine::RectTransform* r = &rect;
    const bool alongX = axis == SlideAxis::X;
    // The anchored position, not the local one: the offsets are meant against the
    // rectangle's anchors, and the end snap must not jump wherever they sit.
    tweens
        .to(
            [r, alongX] {
                engine::Vec2 p = r->anchoredPosition();
                return alongX ? p.x : p.y;
            },
            [r, alongX](float v) {
                engine::Vec2 p = r->anchoredPosition();
                (alongX ? p.x : p.y) = v;
                r->setAnchoredPosition(p);
            },
            alongX ? rest.x : rest.y, duration)
        .setEase(curve)
        .setTarget(rect)
        .onComplete([r, rest] { r->setAnchoredPosition(rest); });
}

}  // namespace lumenhall
