/*
 * Plays a button's press and release as a scale tween, a tint tween and a sprite swap. Pointer
 * down starts the pressed look and sets isPressed; up, exit and click all lead to release, where
 * that flag lets only the first of them act.
 */
#include "game/ui/BtnAnim.h"

#include "engine/core/RuntimeParts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"

namespace lumenhall {

void BtnAnim::onPointerDown(const engine::PointerEventData&) {
    scaleTween_.kill();
    // The goal is computed from originalSize, not from the current scale, so quick repeated
    // presses do not add up: with the defaults it is 1.1 each time.
    scaleTween_ =
        engine::tweensOf(runtime()).scale(transform(), originalSize * pressedSize, pressDuration);
    tint(kPressedTint, false);
    if (engine::Image* face = faceImg.get(); face && pressedSpr && face->sprite == restSpr)
        face->sprite = pressedSpr;
    isPressed = true;
}

void BtnAnim::onPointerUp(const engine::PointerEventData&) {
    release();
}

void BtnAnim::onPointerExit(const engine::PointerEventData&) {
    release();
}

void BtnAnim::onPointerClick(const engine::PointerEventData&) {
    release();
}

void BtnAnim::release() {
    if (!isPressed) return;
    scaleTween_.kill();
    scaleTween_ = engine::tweensOf(runtime())
                      .scale(transform(), originalSize, releaseDuration)
                      .setEase(releaseEaseType);
    tint(kRestTint, true);
    // A face that was given another sprite during the hold keeps it.
    if (engine::Image* face = faceImg.get(); face && pressedSpr && face->sprite == pressedSpr)
        face->sprite = restSpr;
    isPressed = false;
}

void BtnAnim::tint(engine::Color to, bool settleAtEnd) {
    tintTween_.kill();
    engine::Image* image = btnImg.get();
    if (!image) return;
    engine::Ref<engine::Image> target(image);
    tintTween_ = engine::tweensOf(runtime())
                     .to([target] { return target->color; },
                         [target](engine::Color c) { target->color = c; }, to, pressDuration)
                     .setTarget(*image);
    if (settleAtEnd) {
        // The image is looked up again here because it may be gone by the time the tween ends.
        tintTween_.onComplete([target, to] {
            if (engine::Image* img = target.get()) img->color = to;
        });
    }
}

}  // namespace lumenhall
