#pragma once
// A video: its frame size, rate and count, and the code that paints frame n
// (the game's opening is generated, not decoded).

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Texture;

struct VideoClip {
    std::string name;
    int width = 540;  // pixels
    int height = 960;
    double frameRate = 30;  // frames per second
    int64_t frameCount = 0;
    // Paints frame `frame` (0 .. frameCount - 1) into `target` (width x height).
    std::function<void(int64_t frame, Texture& target)> paint;

    double length() const { return frameRate > 0 ? frameCount / frameRate : 0; }  // seconds
};

}  // namespace engine
