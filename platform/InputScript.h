#pragma once
// Timed input for end-to-end runs (--script FILE). One event per line:
//
//   # comment                      blank lines and text after '#' are ignored
//   <seconds> press <x> <y>        primary pointer down (touch 0, left mouse button)
//   <seconds> move <x> <y>         primary pointer moves (dragging while pressed)
//   <seconds> release <x> <y>      primary pointer up
//   <seconds> wheel <delta>        scroll wheel, positive away from the player
//   <seconds> pinch <factor>       two-finger pinch about the screen centre: the finger
//                                  distance is multiplied by factor (< 1 pinches in)
//   <seconds> key <name>           a key press and release (SDL's key names, any case: a..z,
//                                  0..9, f1..f12, space, return, escape, backspace, tab,
//                                  delete, left, right, up, down)
//   <seconds> quit                 close the window
//
// Seconds are game time since start (unscaled). x and y are in the 1080x1920
// reference layout, origin at the top-left, whatever the window size.
// Lines must be in time order.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"

namespace platform {

struct ScriptEvent {
    enum class Kind { Press, Move, Release, Wheel, Pinch, Key, Quit };
    double at = 0;  // seconds of unscaled game time
    Kind kind = Kind::Press;
    float x = 0, y = 0;                          // reference-layout pixels, for pointer events
    float amount = 0;                            // wheel delta or pinch factor
    std::string key;                             // key name as written, for Key
    engine::Key keyCode = engine::Key::Unknown;  // the key it names, for Key
    int line = 0;                                // where it came from, for messages
};

struct InputScript {
    std::vector<ScriptEvent> events;

    // Parses the whole text; on the first bad line returns none and sets
    // `error` to "line N: what is wrong".
    static std::optional<InputScript> parse(std::string_view text, std::string& error);
    static std::optional<InputScript> load(const std::string& path, std::string& error);
};

// Hands out the events that are due, in order.
class ScriptPlayer {
public:
    explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}
    // The events with at <= now that have not been handed out yet.
    std::vector<ScriptEvent> due(double now);
    bool finished() const { return next_ >= script_.events.size(); }

private:
    InputScript script_;
    std::size_t next_ = 0;
};

}  // namespace platform
