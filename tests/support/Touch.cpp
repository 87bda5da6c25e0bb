/*
 * Turns an element into a screen point and plays a press and a release there through the input
 * queue.
 */
#include "tests/support/Touch.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace lumenhall::testing {

engine::Vec2 centreOf(engine::Runtime& rt, const engine::Object& element) {
    engine::Canvas::updateAll(rt);
    return element.getComponent<engine::RectTransform>()->screenRect().center();
}

void tap(engine::Runtime& rt, engine::Vec2 at, float frame) {
    rt.input().push(engine::PointerEvent{engine::PointerEvent::Type::Down, 0, at});
    // Stepping here puts the press and the release in separate frames.
    rt.step(frame);
    rt.input().push(engine::PointerEvent{engine::PointerEvent::Type::Up, 0, at});
    rt.step(frame);
}

void tap(engine::Runtime& rt, const engine::Object& element, float frame) {
    // The centre is measured once, before the press, so the release lands on the same point even
    // if the element moves.
    tap(rt, centreOf(rt, element), frame);
}

}  // namespace lumenhall::testing
