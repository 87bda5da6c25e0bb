#pragma once
// The command line of the lumenhall binary.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace lumenhall::app {

struct Options {
    bool help = false;
    bool version = false;  // print the version and exit
    bool headless = false;
    double seconds = 0;             // headless: simulated seconds to run; 0 = the default
    std::filesystem::path dataDir;  // saves and preferences
    uint64_t seed = 1;              // the random source
    // Windowed runs.
    int windowWidth = 540;
    int windowHeight = 960;
    std::optional<std::filesystem::path> screenshot;  // write a PNG of the frame at `screenshotAt`
    double screenshotAt = 0;
    std::optional<std::filesystem::path> script;  // timed input to replay
    bool framesReport = false;  // print frame-time percentiles and the start's times at exit
    std::string scene;          // the first scene; empty = "Title" in a window, "Main" headless
    // Advance exactly 1/fps game seconds per frame; 0 = real time in a window, 30 headless.
    double fixedStepFps = 0;
    bool unpaced = false;  // windowed, with fixedStepFps: frames back to back, no waiting
    double quitAfter = 0;  // windowed: close after this much game time; 0 = when the window closes
    std::string language;  // windowed: text faces for ja, en, zhtw or ko; empty = the game's
    // Write one PNG per screen of the game into this directory at 1080 x 1920, then exit.
    std::optional<std::filesystem::path> gallery;
    // Make the generated pictures and sounds into this directory, then exit (the build does).
    std::optional<std::filesystem::path> bakeContent;
    bool dataDirGiven = false;  // --data-dir was on the command line (the gallery keeps its own)
    // The lowest level written to stderr; none = warn headless (a summary follows the run),
    // info in a window.
    std::optional<engine::LogLevel> logLevel;
    std::optional<std::filesystem::path> summaryJson;  // headless: the end-of-run summary
    // When the program's own code first ran (main() sets it): the start's times count from here.
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

// The stderr level of a run: the one asked for, else the default of its kind.
engine::LogLevel effectiveLogLevel(const Options& options);

struct ParseResult {
    std::optional<Options> options;  // none on error
    std::string error;               // one line, when options is none
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();
// $XDG_DATA_HOME/lumenhall, else ~/.local/share/lumenhall.
std::filesystem::path defaultDataDir();

}  // namespace lumenhall::app
