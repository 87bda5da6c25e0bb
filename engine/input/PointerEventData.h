#pragma once
// What a pointer handler is told about the pointer.

#include "engine/math/Math.h"

namespace engine {

class Object;

struct PointerEventData {
    int pointerId = 0;              // 0 the mouse / first finger, then further fingers
    Vec2 position;                  // screen pixels, origin bottom-left
    Vec2 delta;                     // movement since the last frame, pixels
    Vec2 pressPosition;             // where the press began
    Object* hit = nullptr;          // object under the pointer now (UI or collider)
    Object* pressTarget = nullptr;  // object that took the press
    bool dragging = false;
    bool overUi = false;  // `hit` is a UI element
};

}  // namespace engine
