#pragma once
// SDL events into the engine's input queue.
// Does: the mouse as pointer 0 (left button = press), other mouse buttons, the
// wheel (notches, positive away from the player), real fingers as pointers
// (the first finger is pointer 0, further ones 1, 2, ...), keys, the desktop
// pinch stand-in (hold Ctrl and drag: a second pointer mirrors the mouse about
// the centre of the game view), scripted input (--script), and the window
// events that pause, resume and close the game.
// Does not: hit-test or deliver UI events (the engine's EventSystem does).

#include <map>
#include <vector>

#include "engine/input/InputEvent.h"
#include "platform/InputScript.h"
#include "platform/sdl/SdlWindow.h"

union SDL_Event;

namespace engine {
class Input;
}

namespace platform {

// What the window asked of the game this frame.
struct WindowRequests {
    bool pause = false;   // minimised or lost focus
    bool resume = false;  // restored or focused again
    bool close = false;   // the window's close button (or the system's quit)
};

class SdlInput {
public:
    SdlInput(engine::Input& input, const SdlWindow& window) : input_(input), window_(window) {}

    // Reads every waiting SDL event; input goes to the engine's queue.
    WindowRequests pumpEvents();
    // Scripted events due now; also steps a scripted pinch one frame along.
    void playScript(const std::vector<ScriptEvent>& events, WindowRequests& requests);
    // Moves a scripted gesture in progress one frame on (once per frame).
    void stepGestures();
    // Forgets held buttons, fingers and gestures (with engine::Input::releaseAll on
    // focus loss): the next press after a pause is a press again.
    void releaseAll();

    // Reference layout (1080 x 1920, origin top-left) to game-view pixels (origin bottom-left).
    engine::Vec2 fromReference(float x, float y) const;

private:
    void handle(const SDL_Event& e, WindowRequests& requests);
    // Window points (origin top-left) to game-view pixels (origin bottom-left).
    engine::Vec2 fromWindow(float x, float y) const;
    engine::Vec2 mirrored(engine::Vec2 p) const;
    void pointer(engine::PointerEvent::Type type, int id, engine::Vec2 at);
    int pointerForFinger(long long fingerId, bool allocate);

    engine::Input& input_;
    const SdlWindow& window_;
    bool mouseDown_ = false;
    bool pinching_ = false;             // Ctrl held at the press: pointer 1 mirrors pointer 0
    std::map<long long, int> fingers_;  // SDL finger id -> pointer id

    // A scripted pinch, one step per frame: both pointers down, moving, up.
    struct Gesture {
        engine::Vec2 centre;
        float fromHalf = 0, toHalf = 0;  // half the finger distance, pixels
        int step = 0;
        int steps = 0;
    };
    std::vector<Gesture> gestures_;
};

}  // namespace platform
