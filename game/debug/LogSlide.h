#pragma once
// The slides of the on-screen log widgets: one axis of a UI rectangle's anchored
// position eased to a resting value, the rectangle put exactly at its resting
// place when the slide ends. A slide still running on the same rectangle is
// dropped first, so a new line restarts the slide from its start offset instead
// of two slides fighting over the position.

#include "engine/math/Math.h"
#include "engine/tween/Ease.h"

namespace engine {
class RectTransform;
class TweenManager;
}  // namespace engine

namespace lumenhall {

enum class SlideAxis { X, Y };

// Places `rect` at `from`, then moves its `axis` to the same axis of `rest` over
// `duration` seconds; at the end the whole anchored position is `rest`. The
// tween targets `rect` (killTarget(&rect) finds it).
void logSlide(engine::TweenManager& tweens, engine::RectTransform& rect, engine::Vec2 from,
              SlideAxis axis, engine::Vec2 rest, float duration, engine::Ease curve);

}  // namespace lumenhall
