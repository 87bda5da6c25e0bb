#pragma once
// What the platform tells the engine, in the order it happened. Positions are
// screen pixels of the game view, origin bottom-left, y up.

#include <variant>

#include "engine/input/Key.h"
#include "engine/math/Math.h"

namespace engine {

// Pointer 0 is the mouse and the first finger; other fingers use 1, 2, ...
struct PointerEvent {
    enum class Type {
        Down,    // press (mouse button 0 / finger down)
        Move,    // moved; for pointer 0 with nothing pressed, a mouse hover
        Up,      // release
        Cancel,  // the system took the touch away
    };
    Type type = Type::Move;
    int pointerId = 0;
    Vec2 position;
};

// Mouse buttons other than the primary one (1 right, 2 middle).
struct MouseButtonEvent {
    int button = 1;
    bool down = true;
};

// One wheel notch is 1; positive turns away from the player.
struct WheelEvent {
    float notches = 0;
};

struct KeyEvent {
    Key key = Key::Unknown;
    bool down = true;
};

using InputEvent = std::variant<PointerEvent, MouseButtonEvent, WheelEvent, KeyEvent>;

}  // namespace engine
