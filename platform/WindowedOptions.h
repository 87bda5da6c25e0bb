#pragma once
// How the windowed game runs; main() fills it from the command line.

#include <string>

namespace platform {

struct WindowedOptions {
    int windowWidth = 540;  // window pixels (logical; the drawable may be larger on high-DPI)
    int windowHeight = 960;
    std::string screenshotPath;  // empty: no screenshot
    double screenshotAt = 0;     // seconds of game time; the run ends after the screenshot
    std::string scriptPath;      // timed input to replay; empty: none
    bool framesReport = false;   // print frame-time percentiles at exit
    double quitAfter = 0;        // seconds of game time; 0 runs until the window closes
    std::string language;        // "ja", "en", "zhtw", "ko"; empty: the game's text language
    double fixedStep = 0;        // seconds per frame; 0 uses the real frame time
    bool unpaced = false;        // with fixedStep: run frames back to back, no waiting
};

}  // namespace platform
