#pragma once
// Delivers pointer events to UI elements and tappable 3D objects. In the input
// phase, after Input::update, for every pointer of the frame:
//   1. the hit test finds the object under it: the topmost UI raycast target
//      (screen-space roots by sorting order, top first, then world-space roots
//      near to far), respecting UI groups; failing that, the nearest Collider
//      on the main camera's ray;
//   2. exit / enter go to objects the pointer left / came over;
//   3. down on a press, drags while held and moved, up on release, then click
//      when released over the handler that took the press;
//   4. a lifted finger leaves (exit); pointer 0, the mouse, keeps hovering
//      once it has reported a position.
// See PointerHandler.h for which object receives each kind.

#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/PointerEventData.h"
#include "engine/math/Math.h"

namespace engine {

class Input;
class Object;
class Runtime;

class EventSystem {
public:
    explicit EventSystem(Runtime& runtime) : runtime_(runtime) {}
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    bool enabled = true;
    // Pixels a press must move before it becomes a drag (times the DPI scale).
    float dragThreshold = 10;

    // The input phase.
    void process(const Input& input);

    // Whether the pointer is over a UI element that takes hits (from this
    // frame's hit test; false for a pointer that is not down or hovering).
    bool isPointerOverUI(int pointerId = 0) const;
    // The topmost UI raycast target under a screen point, or nullptr.
    Object* raycastUi(Vec2 screen) const;
    // The object under a screen point: UI first, then colliders.
    Object* raycast(Vec2 screen, bool* overUi = nullptr) const;
    Object* hovered(int pointerId = 0) const;
    Object* pressed(int pointerId = 0) const;

private:
    struct PointerState {
        Ref<Object> hit;
        bool overUi = false;
        std::vector<Ref<Object>> entered;  // the hit and its parents, hit first
        Ref<Object> pressTarget;           // took the down (or the click handler)
        Ref<Object> dragTarget;
        bool pressed = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Vec2 pressPosition;
        Vec2 position;
        Vec2 delta;
    };
    void processPointer(int id, PointerState& state, Vec2 position, bool down, bool up,
                        bool leaves);
    void updateHover(PointerState& state, Object* hit, const PointerEventData& data);
    void exitAll(PointerState& state, const PointerEventData& data);
    PointerEventData eventData(int id, const PointerState& state) const;

    Runtime& runtime_;
    std::map<int, PointerState> pointers_;
};

}  // namespace engine
