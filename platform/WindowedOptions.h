#pragma once
// How the windowed game runs; main() fills it from the command line.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

namespace platform {

class VideoAhead;

// What a frame director (the gallery) answers after each frame.
struct FrameDirection {
    bool drawNext = true;  // false: the next frame is stepped but not drawn (time skipped cheaply)
    bool done = false;     // the run ends after this frame
};
// Writes the frame just drawn as a PNG; false with `error` set when the file cannot be written.
using FrameCapture = std::function<bool(const std::string& path, std::string& error)>;

struct WindowedOptions {
    int windowWidth = 540;  // window pixels (logical; the drawable may be larger on high-DPI)
    int windowHeight = 960;
    std::string screenshotPath;  // empty: no screenshot
    double screenshotAt = 0;     // seconds of game time; the run ends after the screenshot
    std::string scriptPath;      // timed input to replay; empty: none
    bool framesReport = false;   // print frame-time percentiles and the start's times at exit
    // When the program's own code first ran, for the start's times in the frames report.
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
    // Whether the game now takes the player's input (the museum has opened); empty: never
    // asked, and the report gives no such time.
    std::function<bool()> interactive;
    double quitAfter = 0;  // seconds of game time; 0 runs until the window closes
    std::string language;  // "ja", "en", "zhtw", "ko"; empty: the game's text language
    double fixedStep = 0;  // seconds per frame; 0 uses the real frame time
    bool unpaced = false;  // with fixedStep: run frames back to back, no waiting
    // Called after every frame, before the swap: whether that frame was drawn, and a way to
    // write it. Empty: no director.
    std::function<FrameDirection(bool drawn, const FrameCapture& capture)> director;
    // SDL's video, started ahead while the game set up (startVideoAhead); none: the window
    // starts it itself.
    std::shared_ptr<VideoAhead> videoAhead;
    // Pictures the first frame draws, made ready for the GPU on threads of their own while the
    // window opens (painted too, when they are painted on first use). Nothing else may touch
    // them until the first frame.
    std::vector<std::shared_ptr<const engine::Texture>> uploadAhead;
};

}  // namespace platform
