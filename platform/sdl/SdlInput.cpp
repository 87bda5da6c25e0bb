/*
 * Turns SDL events and scripted actions into engine input events, with positions in game-view
 * pixels. pumpEvents drains SDL's queue through handle, which converts positions, maps fingers to
 * pointer ids and reports window changes in WindowRequests. playScript pushes into the same engine
 * queue, except for a pinch, which it stores for stepGestures to play out over later calls. The
 * mouse, a lone finger and scripts share pointer 0, and both kinds of pinch add pointer 1. Press,
 * finger and gesture state lasts between calls until its release or releaseAll.
 */
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/Input.h"

namespace platform {
namespace {

using engine::Key;
using engine::PointerEvent;
using engine::Vec2;

// Frames a scripted pinch takes from touch down to lift.
constexpr int kPinchSteps = 10;
// Pointer id of the mirrored pinch finger (real fingers after the first start at 1 too,
// but a mouse pinch and real fingers do not happen together on one device).
constexpr int kPinchPointer = 1;

// Letters, digits and F-keys map by offset, so Key must keep each of these runs consecutive and in
// order: SDLK_c is 2 past SDLK_a and becomes Key::A + 2. Other codes need a case here, or they
// give Unknown, which handle drops.
Key keyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_AC_BACK:
            return Key::Back;
        default:
            return Key::Unknown;
    }
}

}  // namespace

// Scales by drawable over window size, as the two differ on high-DPI displays, then flips y and
// takes off the letterbox offset. At scale 2 on a drawable 1920 high, y 100 becomes 1920 - 200 =
// 1720 before the offset. Points over the bars are not clamped, so they come out negative or
// beyond the view.
Vec2 SdlInput::fromWindow(float x, float y) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    window_.windowSize(ww, wh);
    window_.drawableSize(dw, dh);
    // A zero window size gives scale 1 instead of a division by zero.
    float sx = ww > 0 ? static_cast<float>(dw) / ww : 1,
          sy = wh > 0 ? static_cast<float>(dh) / wh : 1;
    Viewport vp = letterbox(dw, dh);
    // Drawable pixels with y up, then relative to the game view.
    return {x * sx - static_cast<float>(vp.x),
            (static_cast<float>(dh) - y * sy) - static_cast<float>(vp.y)};
}

// In a 540 x 960 view, (540, 480) gives x 270 and y (1 - 0.25) * 960 = 720.
Vec2 SdlInput::fromReference(float x, float y) const {
    Viewport vp = window_.viewport();
    return {x / 1080.0f * static_cast<float>(vp.width),
            (1.0f - y / 1920.0f) * static_cast<float>(vp.height)};
}

// A half turn about the view's centre: in a 540 x 960 view, (100, 200) becomes (440, 760).
Vec2 SdlInput::mirrored(Vec2 p) const {
    Viewport vp = window_.viewport();
    return {static_cast<float>(vp.width) - p.x, static_cast<float>(vp.height) - p.y};
}

void SdlInput::pointer(PointerEvent::Type type, int id, Vec2 at) {
    input_.push(PointerEvent{type, id, at});
}

// A finger already in the map keeps its id. One that is not, such as a finger still down after
// releaseAll, gives -1 unless allocate is set, so its later moves and lift are dropped until it
// touches down again.
int SdlInput::pointerForFinger(long long fingerId, bool allocate) {
    if (auto found = fingers_.find(fingerId); found != fingers_.end()) return found->second;
    if (!allocate) return -1;
    // The lowest pointer id no finger holds; 0 is shared with the mouse.
    int id = 0;
    // The break skips the increment, so id stays at the free value: with 0 and 2 held, the loop
    // stops at 1.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [f, p] : fingers_) taken = taken || p == id;
        if (!taken) break;
    }
    fingers_[fingerId] = id;
    return id;
}

WindowRequests SdlInput::pumpEvents() {
    WindowRequests requests;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, requests);
    return requests;
}

void SdlInput::handle(const SDL_Event& e, WindowRequests& requests) {
    switch (e.type) {
        case SDL_QUIT:
            requests.close = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    requests.close = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Pause and resume cancel each other, so the last such event in one pump
                    // decides; close is not taken back.
                    requests.pause = true;
                    requests.resume = false;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    requests.resume = true;
                    requests.pause = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION: {
            // Mouse events that SDL makes from touches would repeat the finger's own events, so
            // they are skipped.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Vec2 at = fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            pointer(PointerEvent::Type::Move, 0, at);
            if (pinching_) pointer(PointerEvent::Type::Move, kPinchPointer, mirrored(at));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vec2 at = fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.button.button == SDL_BUTTON_LEFT) {
                // Drops a repeated state, and also the late release of a press that releaseAll
                // already forgot.
                if (down == mouseDown_) break;
                mouseDown_ = down;
                auto type = down ? PointerEvent::Type::Down : PointerEvent::Type::Up;
                // Ctrl is read only here, so letting go of it during the drag does not strand the
                // second pointer.
                if (down) pinching_ = (SDL_GetModState() & KMOD_CTRL) != 0;
                pointer(type, 0, at);
                if (pinching_) pointer(type, kPinchPointer, mirrored(at));
                // Cleared after the Up above, or pointer 1 would never be lifted.
                if (!down) pinching_ = false;
            } else {
                int button = e.button.button == SDL_BUTTON_RIGHT    ? 1
                             : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : -1;
                if (button > 0) input_.push(engine::MouseButtonEvent{button, down});
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            float notches = e.wheel.preciseY;
            // A flipped wheel reports the opposite sign, so negating it restores the usual
            // direction.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches != 0) input_.push(engine::WheelEvent{notches});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch coordinates are 0..1 of the window.
            int ww = 0, wh = 0;
            window_.windowSize(ww, wh);
            // fromWindow takes window points, so the 0..1 position is scaled up first.
            Vec2 at = fromWindow(e.tfinger.x * static_cast<float>(ww),
                                 e.tfinger.y * static_cast<float>(wh));
            int id = pointerForFinger(static_cast<long long>(e.tfinger.fingerId),
                                      e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            auto type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                        : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                 : PointerEvent::Type::Move;
            pointer(type, id, at);
            // Freed only after the lookup and the Up; the next finger down can then take this id.
            if (e.type == SDL_FINGERUP) fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends repeated key-downs; only the first one passes.
            if (e.key.repeat) break;
            Key key = keyOf(e.key.keysym.sym);
            if (key != Key::Unknown) input_.push(engine::KeyEvent{key, e.type == SDL_KEYDOWN});
            break;
        }
        default:
            break;
    }
}

// Pushes no Up events; it only clears the state kept here. A scripted pinch in progress is dropped
// without its final step.
void SdlInput::releaseAll() {
    mouseDown_ = false;
    pinching_ = false;
    fingers_.clear();
    gestures_.clear();
}

// Scripted pointer events go past mouseDown_ and pinching_, so they are neither filtered as
// repeats nor mirrored.
void SdlInput::playScript(const std::vector<ScriptEvent>& events, WindowRequests& requests) {
    for (const ScriptEvent& s : events) {
        Vec2 at = fromReference(s.x, s.y);
        switch (s.kind) {
            case ScriptEvent::Kind::Press:
                pointer(PointerEvent::Type::Down, 0, at);
                break;
            case ScriptEvent::Kind::Move:
                pointer(PointerEvent::Type::Move, 0, at);
                break;
            case ScriptEvent::Kind::Release:
                pointer(PointerEvent::Type::Up, 0, at);
                break;
            case ScriptEvent::Kind::Wheel:
                input_.push(engine::WheelEvent{s.amount});
                break;
            case ScriptEvent::Kind::Key:
                // Down now, up in a later frame: the input queue keeps the order.
                input_.push(engine::KeyEvent{s.keyCode, true});
                input_.push(engine::KeyEvent{s.keyCode, false});
                break;
            case ScriptEvent::Kind::Pinch: {
                Viewport vp = window_.viewport();
                Gesture g;
                g.centre = {static_cast<float>(vp.width) / 2, static_cast<float>(vp.height) / 2};
                // The amount is the ratio of end to start distance: in a view 1080 wide, the half
                // distance starts at 216, and an amount of 2 ends it at 432. The view size is read
                // once here, so a later resize does not move the gesture.
                g.fromHalf = static_cast<float>(vp.width) * 0.2f;
                g.toHalf = g.fromHalf * s.amount;
                g.steps = kPinchSteps;
                gestures_.push_back(g);
                break;
            }
            case ScriptEvent::Kind::Quit:
                requests.close = true;
                break;
        }
    }
}

// With 10 steps, step 0 sends Down at t = 0, steps 1 to 8 send Move, and step 9 sends Up at t = 1.
// Dividing by steps - 1 makes the last step land exactly on toHalf, and needs at least 2 steps.
void SdlInput::stepGestures() {
    for (Gesture& g : gestures_) {
        float t = static_cast<float>(g.step) / static_cast<float>(g.steps - 1);
        float half = g.fromHalf + (g.toHalf - g.fromHalf) * std::clamp(t, 0.0f, 1.0f);
        Vec2 a{g.centre.x - half, g.centre.y}, b{g.centre.x + half, g.centre.y};
        auto type = g.step == 0             ? PointerEvent::Type::Down
                    : g.step == g.steps - 1 ? PointerEvent::Type::Up
                                            : PointerEvent::Type::Move;
        pointer(type, 0, a);
        pointer(type, kPinchPointer, b);
        ++g.step;
    }
    // Finished gestures go after the loop, since erasing inside it would invalidate the iteration.
    std::erase_if(gestures_, [](const Gesture& g) { return g.step >= g.steps; });
}

}  // namespace platform
