#pragma once
// The horizontal slide of the top UI's panels: the anchored x of a rectangle
// tweened to where the panel shows or hides. A new slide replaces the one still
// running, from wherever that one had got to, so the last call always wins.

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}

namespace lumenhall {

class SlideX {
public:
    static constexpr float kSeconds = 0.4f;

    // Starts the slide of `rect` (none: nothing moves) to anchored x = `x`.
    void to(engine::RectTransform* rect, float x);
    bool isSliding() const { return tween_.isActive(); }

private:
    engine::Tween tween_;
};

}  // namespace lumenhall
