#pragma once
// A finger on the running game's screen: where an interface element is, and a
// tap that goes through the runtime's input as a player's does.

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace lumenhall::testing {

inline constexpr float kTouchFrame = 1.0f / 30.0f;

// The centre of the element's rectangle on the screen, the canvases laid out first.
engine::Vec2 centreOf(engine::Runtime& rt, const engine::Object& element);

// A finger down at `at` and up again, one frame each.
void tap(engine::Runtime& rt, engine::Vec2 at, float frame = kTouchFrame);
void tap(engine::Runtime& rt, const engine::Object& element, float frame = kTouchFrame);

}  // namespace lumenhall::testing
