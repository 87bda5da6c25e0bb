#pragma once
// One finger (or the pressed mouse, which is touch 0) during a frame.

#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase {
    Began,       // down this frame
    Moved,       // held and moved this frame
    Stationary,  // held, not moved
    Ended,       // lifted this frame (still listed this one frame)
    Canceled,    // taken away by the system this frame
};

struct Touch {
    int fingerId = 0;    // the pointer id: 0 the mouse / first finger
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 deltaPosition;  // since last frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
