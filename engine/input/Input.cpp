/*
 * Turns queued platform events into one steady set of input values per frame. update() first drops
 * what belonged to the last frame, then feeds the queue to apply() from the front until it is
 * empty or an event is refused. Pointer events go on to applyPointer, which also mirrors pointer 0
 * into mouse button 0. The query methods only read the result, so their answers change only when
 * update() runs.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {
namespace {
// Joins several lambdas into one callable with all their call operators, so std::visit picks the
// one that matches the event's type.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets the lambda types be deduced from the initialisers, since closure types can't be written
// out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
}  // namespace

// The result points into touches_, so it must not be used after a touch is added or erased.
Touch* Input::touchOf(int pointerId) {
    for (Touch& t : touches_) {
        if (t.fingerId == pointerId) return &t;
    }
    return nullptr;
}

const Touch* Input::findTouch(int pointerId) const {
    for (const Touch& t : touches_) {
        if (t.fingerId == pointerId) return &t;
    }
    return nullptr;
}

// Queues releases behind the events already waiting instead of clearing the state. They then pass
// through update() like real ones, so the up flags and the Canceled phase show for a frame.
void Input::releaseAll() {
    for (Touch& t : touches_) {
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
            queue_.push_back(PointerEvent{PointerEvent::Type::Cancel, t.fingerId, t.position});
        }
    }
    for (std::size_t k = 0; k < kKeys; ++k) {
        if (keyHeld_[k]) queue_.push_back(KeyEvent{static_cast<Key>(k), false});
    }
    // Starts at 1 because button 0 is released by the Cancel queued for pointer 0 above.
    for (int b = 1; b < kButtons; ++b) {
        if (buttonHeld_[static_cast<std::size_t>(b)]) queue_.push_back(MouseButtonEvent{b, false});
    }
}

void Input::update() {
    // Last frame's lifted fingers go; the rest start the frame still.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // The down and up flags last one frame, while the held arrays carry over.
    buttonDown_.fill(false);
    buttonUp_.fill(false);
    keyDown_.fill(false);
    keyUp_.fill(false);
    wheel_ = 0;
    changedPointers_.clear();
    changedKeys_.clear();
    while (!queue_.empty()) {
        // Stopping at the first refusal keeps the events in order. With Down and Up queued
        // together, Down applies and Up waits; the next update clears changedPointers_ and Up goes
        // through.
        if (!apply(queue_.front())) break;  // it and what follows wait for the next frame
        queue_.pop_front();
    }
}

// True means the event is finished with, even if it was ignored; false leaves it at the front of
// the queue. An event that can't apply must therefore return true, or it would hold up everything
// behind it.
bool Input::apply(const InputEvent& event) {
    return std::visit(
        Overloaded{
            [&](const PointerEvent& e) { return applyPointer(e); },
            [&](const MouseButtonEvent& e) {
                // Button 0 is ignored here because it is driven by pointer 0 in applyPointer.
                if (e.button <= 0 || e.button >= kButtons) return true;
                auto b = static_cast<std::size_t>(e.button);
                if (e.down == buttonHeld_[b]) return true;  // repeat: nothing changes
                // The button already changed this frame, so a second change waits.
                if (buttonDown_[b] || buttonUp_[b]) return false;
                buttonHeld_[b] = e.down;
                (e.down ? buttonDown_ : buttonUp_)[b] = true;
                return true;
            },
            [&](const WheelEvent& e) {
                wheel_ += e.notches;
                return true;
            },
            [&](const KeyEvent& e) {
                std::size_t k = index(e.key);
                // Keeps `k` inside the key arrays, which have kKeys entries.
                if (k >= kKeys || e.key == Key::Unknown) return true;
                if (e.down == keyHeld_[k]) return true;  // key repeat
                if (std::find(changedKeys_.begin(), changedKeys_.end(), k) != changedKeys_.end())
                    return false;
                changedKeys_.push_back(k);
                keyHeld_[k] = e.down;
                (e.down ? keyDown_ : keyUp_)[k] = true;
                return true;
            },
        },
        event);
}

bool Input::applyPointer(const PointerEvent& e) {
    bool changedThisFrame = std::find(changedPointers_.begin(), changedPointers_.end(),
                                      e.pointerId) != changedPointers_.end();
    if (e.pointerId == 0) hasMouse_ = true;
    Touch* t = touchOf(e.pointerId);
    // A touch lifted this frame is still in the list but no longer counts as held.
    bool held = t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
    switch (e.type) {
        case PointerEvent::Type::Down: {
            if (held) return true;  // already down
            if (changedThisFrame) return false;
            if (t)
                std::erase_if(touches_, [&](const Touch& x) { return x.fingerId == e.pointerId; });
            touches_.push_back({e.pointerId, e.position, {}, TouchPhase::Began});
            changedPointers_.push_back(e.pointerId);
            if (e.pointerId == 0) {
                buttonHeld_[0] = true;
                buttonDown_[0] = true;
                mousePosition_ = e.position;
            }
            return true;
        }
        case PointerEvent::Type::Move: {
            if (e.pointerId == 0) mousePosition_ = e.position;
            if (!held) return true;  // a hover
            // Moves within a frame add up: steps of 3 and 4 pixels give a delta of 7.
            t->deltaPosition = t->deltaPosition + (e.position - t->position);
            t->position = e.position;
            // Began is left alone, so a press that also moves in its first frame is still seen as
            // a press.
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            return true;
        }
        case PointerEvent::Type::Up:
        case PointerEvent::Type::Cancel: {
            if (!held) return true;
            if (changedThisFrame) return false;
            // The release may bring a new position, and that last step counts towards the delta
            // too.
            t->deltaPosition = t->deltaPosition + (e.position - t->position);
            t->position = e.position;
            t->phase = e.type == PointerEvent::Type::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            changedPointers_.push_back(e.pointerId);
            if (e.pointerId == 0) {
                buttonHeld_[0] = false;
                buttonUp_[0] = true;
                mousePosition_ = e.position;
            }
            return true;
        }
    }
    return true;
}

// A button number outside 0 to 2 reads as not pressed; the next two methods do the same.
bool Input::getMouseButton(int button) const {
    return button >= 0 && button < kButtons && buttonHeld_[static_cast<std::size_t>(button)];
}

bool Input::getMouseButtonDown(int button) const {
    return button >= 0 && button < kButtons && buttonDown_[static_cast<std::size_t>(button)];
}

bool Input::getMouseButtonUp(int button) const {
    return button >= 0 && button < kButtons && buttonUp_[static_cast<std::size_t>(button)];
}

float Input::getAxis(std::string_view name) const {
    if (name == "Mouse ScrollWheel") return wheel_ * 0.1f;
    return 0;
}

// Includes mouse buttons, and through button 0 also a press by the first finger.
bool Input::anyKeyDown() const {
    return std::find(keyDown_.begin(), keyDown_.end(), true) != keyDown_.end() ||
           std::find(buttonDown_.begin(), buttonDown_.end(), true) != buttonDown_.end();
}

}  // namespace engine
