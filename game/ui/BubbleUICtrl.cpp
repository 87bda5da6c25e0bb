/*
 * Drives the bubble's pop and bob from one clock, shownFor_, which restarts whenever the component
 * is enabled. onEnable records the body's rest scale and position once, and update computes each
 * frame from those instead of from the current values, so repeated showings do not drift.
 */
#include "game/ui/BubbleUICtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiContext.h"
#include "game/master/SprMgr.h"

namespace lumenhall {

void BubbleUICtrl::setBubbleIcon(int sprID) {
    engine::Image* icon = iconImg.get();
    SprMgr* sprites = SprMgr::Instance();
    if (!icon || !sprites) return;
    icon->sprite = engine::uiOf(runtime()).sprites.find(sprites->getAssetSpr(sprID));
}

float BubbleUICtrl::popScale(float t) {
    if (t >= kPopSec) return 1;
    // An ease that overshoots by about a tenth and settles (the "back" curve).
    const float x = std::max(0.0f, t / kPopSec) - 1;
    constexpr float kBack = 1.70158f;
    // At t = 0, x is -1 and the result is 0. Halfway, x is -0.5 and the result is 1 - 0.338 +
    // 0.425, about 1.09, already past full size.
    return 1 + (kBack + 1) * x * x * x + kBack * x * x;
}

void BubbleUICtrl::onEnable() {
    shownFor_ = 0;
    engine::Object* b = body.get();
    if (!b) return;
    if (!restTaken_) {
        // The body's place as built, before the first pop moves it.
        restScale_ = b->transform().localScale();
        restPos_ = b->transform().localPosition();
        restTaken_ = true;
    }
    // Starts from nothing, so the body does not appear at full size before the first update.
    b->transform().setLocalScale(engine::Vec3::zero());
}

void BubbleUICtrl::update() {
    engine::Object* b = body.get();
    if (!b) return;
    shownFor_ += engine::timeOf(runtime()).deltaTime;
    b->transform().setLocalScale(restScale_ * popScale(shownFor_));
    const float bob = std::sin(shownFor_ / kBobPeriodSec * 2 * engine::kPi) * kBobHeight;
    b->transform().setLocalPosition(restPos_ + engine::Vec3{0, bob, 0});
}

}  // namespace lumenhall
