#pragma once
// This frame's input state. The platform pushes events at any time; in the
// input phase the runtime turns the queued ones into the state the game reads
// for the whole frame. A pointer goes through at most one press and one release
// per frame: an event that would make it change twice waits, with everything
// after it, for the next frame, so a fast tap is still seen down and then up.
//
// The mouse is pointer 0: while its primary button is down it is touch 0 as
// well, and the first finger is mouse button 0. So touchCount counts the mouse
// press, and pinch stand-ins add pointers 1, 2, ...

#include <array>
#include <deque>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
public:
    // Platform side.
    void push(const InputEvent& event) { queue_.push_back(event); }
    std::size_t pendingEvents() const { return queue_.size(); }
    // Forgets held pointers and keys (focus lost): they read as released next frame.
    void releaseAll();

    // Runtime side: the input phase.
    void update();

    // Game side.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& getTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }
    // The touch of `pointerId` this frame, or nullptr.
    const Touch* findTouch(int pointerId) const;

    Vec2 mousePosition() const { return mousePosition_; }
    // True once pointer 0 has reported anything (so it can hover).
    bool hasMouse() const { return hasMouse_; }
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    // "Mouse ScrollWheel": 0.1 per wheel notch this frame; other names read 0.
    float getAxis(std::string_view name) const;
    float scrollNotches() const { return wheel_; }

    bool getKey(Key key) const { return keyHeld_[index(key)]; }
    bool getKeyDown(Key key) const { return keyDown_[index(key)]; }
    bool getKeyUp(Key key) const { return keyUp_[index(key)]; }
    bool anyKeyDown() const;

private:
    static constexpr int kButtons = 3;
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    // Applies `event` unless it would change a pointer or key twice this frame.
    bool apply(const InputEvent& event);
    bool applyPointer(const PointerEvent& e);
    Touch* touchOf(int pointerId);

    std::deque<InputEvent> queue_;
    std::vector<Touch> touches_;
    std::vector<int> changedPointers_;      // pressed or released this frame
    std::vector<std::size_t> changedKeys_;  // pressed or released this frame
    Vec2 mousePosition_;
    bool hasMouse_ = false;
    std::array<bool, kButtons> buttonHeld_{};
    std::array<bool, kButtons> buttonDown_{};
    std::array<bool, kButtons> buttonUp_{};
    float wheel_ = 0;
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeys> keyHeld_{};
    std::array<bool, kKeys> keyDown_{};
    std::array<bool, kKeys> keyUp_{};
};

}  // namespace engine
