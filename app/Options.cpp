/*
 * Turns the command line into one Options value or a single message saying why it was refused.
 * parseOptions walks the arguments once, checking each value where it is read, and tests
 * combinations of flags only after the walk, so the order in which flags are given does not
 * matter. The small parsers above it accept a text only when all of it was understood. The default
 * data directory is worked out last, and the log level is settled separately from the finished
 * options.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace lumenhall::app {
namespace {

// The end pointer is compared because from_chars stops quietly at the first character it cannot
// use: "12x" parses as 12 with `ptr` on the x, and is refused here. Empty text, a leading space
// and a leading plus sign fail as well. `out` may already be overwritten when this returns false,
// so callers must drop it then.
bool parseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);  // "nan" and "inf" parse too
}

// The unsigned from_chars takes no minus sign, so "-1" is refused rather than wrapped to a huge
// number, and 18446744073709551616, one past the largest value, fails as out of range.
bool parseNumber(const std::string& text, uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// not wholly a number. `w` and `h` are written only on success.
bool parseSize(const std::string& text, int& w, int& h) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    double dw = 0, dh = 0;
    if (!parseNumber(text.substr(0, x), dw) || !parseNumber(text.substr(x + 1), dh)) return false;
    // Checked before the casts, so the values are sure to fit an int.
    if (dw < 64 || dh < 64 || dw > 16384 || dh > 16384) return false;
    w = static_cast<int>(dw);
    h = static_cast<int>(dh);
    return true;
}

// A new flag that only a window honours must be added here as well as to parseOptions, or a
// headless run would accept and ignore it. --scene and --fixed-step are left out because
// runHeadless uses them too.
bool isWindowOnly(const std::string& flag) {
    for (const char* f : {"--window", "--screenshot", "--at", "--script", "--frames-report",
                          "--unpaced", "--quit-after", "--language"}) {
        if (flag == f) return true;
    }
    return false;
}

}  // namespace

// The defaults quoted in this text are written by hand. Those for a headless run, 10 seconds and
// 30 frames per second, live in runHeadless and have to be changed in both places.
std::string usage() {
    return "Usage: lumenhall [options]\n"
           "\n"
           "Lumenhall, an idle game about a museum of the night sky.\n"
           "\n"
           "Options:\n"
           "  --help               show this help and exit\n"
           "  --version            show the version and exit\n"
           "  --headless           run without a window, as fast as the CPU allows, then print\n"
           "                       a summary of the run on stdout\n"
           "  --seconds S          headless: simulated seconds to run (default 10)\n"
           "  --summary-json FILE  headless: also write the summary to FILE as JSON\n"
           "  --log-level LEVEL    the lowest log level written to stderr: error, warn, info or\n"
           "                       debug (default warn headless, info in a window)\n"
           "  --data-dir DIR       where saves and preferences live\n"
           "                       (default $XDG_DATA_HOME/lumenhall or ~/.local/share/lumenhall)\n"
           "  --seed N             seed of the random source (default 1)\n"
           "  --window WxH         window size in pixels (default 540x960)\n"
           "  --screenshot PATH    write a PNG of the frame at --at seconds, then exit\n"
           "  --at SECONDS         when to take the screenshot (default 0)\n"
           "  --script FILE        replay timed pointer and key input from FILE\n"
           "  --frames-report      print frame-time percentiles and the start's times at exit\n"
           "  --scene NAME         the scene to start on (default: Title in a window, where a\n"
           "                       tap starts the game; Main headless, with no one to tap;\n"
           "                       PlatformDemo (windowed) shows the platform's demo scene)\n"
           "  --fixed-step FPS     advance exactly 1/FPS game seconds per frame (repeatable runs;\n"
           "                       headless default 30, fewer simulate a long run sooner)\n"
           "  --unpaced            with --fixed-step: draw frames back to back, no waiting\n"
           "  --quit-after S       close the window after S seconds of game time\n"
           "  --language LANG      text faces for ja, en, zhtw or ko until the game picks its\n"
           "                       language (a --scene run keeps it); with --gallery, the\n"
           "                       language of the game's texts too (default ja)\n"
           "  --gallery DIR        write one PNG per screen (title, museum, menus, dialogs,\n"
           "                       the projection show, a meteor, a heart) at 1080x1920 into\n"
           "                       DIR, in a fresh museum of its own, then exit\n"
           "  --bake-content DIR   make the generated pictures and sounds into DIR for this\n"
           "                       binary (the build does this into content/ beside it, so\n"
           "                       even a first start reads them), then exit\n"
           "\n"
           "--window, --screenshot, --at, --script, --frames-report, --unpaced, --quit-after\n"
           "and --language need a window; --seconds and --summary-json need --headless.\n"
           "\n"
           "Exit codes: 0 the run ended as asked (also on SIGINT or SIGTERM); 1 the summary\n"
           "could not be written at the end; 2 bad input (a flag, the data directory, a\n"
           "script, a screenshot not written, the master data); 3 no display; 4 no fonts or\n"
           "GL ES programs.\n";
}

// A variable that is set but empty counts as not set. XDG_DATA_HOME=/x gives /x/lumenhall; with
// neither variable the path starts at "." and so depends on the working directory.
std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "lumenhall";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "lumenhall";
}

// `args` must not hold the program's name, since the first element is already read as a flag. The
// first bad argument ends the parse and no half-filled options are returned. For a repeated flag
// the last value wins: "--seed 1 --seed 2" leaves 2.
ParseResult parseOptions(const std::vector<std::string>& args) {
    Options o;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    // What only a window can do, and what only a headless run can: the first one given of
    // each, so a run that would quietly ignore it is refused instead.
    std::string windowOnly, headlessOnly;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (windowOnly.empty() && isWindowOnly(flag)) windowOnly = flag;
        if (headlessOnly.empty() && (flag == "--seconds" || flag == "--summary-json"))
            headlessOnly = flag;
        // Takes the next argument whatever it looks like and moves `i` past it, so it is not read
        // as a flag afterwards: "--scene --window" asks for a scene called "--window".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--version") {
            o.version = true;
        } else if (flag == "--log-level") {
            std::optional<engine::LogLevel> level;
            if (!value(v) || !(level = engine::parseLogLevel(v)))
                return fail("--log-level needs error, warn, info or debug");
            o.logLevel = level;
        } else if (flag == "--summary-json") {
            if (!value(v) || v.empty()) return fail("--summary-json needs a file path");
            o.summaryJson = v;
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--frames-report") {
            o.framesReport = true;
        } else if (flag == "--seconds") {
            // The upper bound also keeps the frame count in runHeadless within range: 1e7 seconds
            // at the highest rate of 1000 is 1e10 frames, which fits a long long.
            if (!value(v) || !parseNumber(v, o.seconds) || o.seconds <= 0 || o.seconds > 1e7)
                return fail("--seconds needs a positive number of seconds");
        } else if (flag == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a directory");
            o.dataDir = v;
            // Tells a chosen directory from the default filled in at the end: runGallery plays in
            // a temporary directory unless this is set.
            o.dataDirGiven = true;
        } else if (flag == "--seed") {
            if (!value(v) || !parseNumber(v, o.seed))
                return fail("--seed needs a non-negative whole number");
        } else if (flag == "--window") {
            if (!value(v) || !parseSize(v, o.windowWidth, o.windowHeight))
                return fail("--window needs a size like 540x960");
        } else if (flag == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file path");
            o.screenshot = v;
        } else if (flag == "--at") {
            if (!value(v) || !parseNumber(v, o.screenshotAt) || o.screenshotAt < 0)
                return fail("--at needs a number of seconds");
        } else if (flag == "--script") {
            if (!value(v) || v.empty()) return fail("--script needs a file path");
            o.script = v;
        } else if (flag == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (flag == "--fixed-step") {
            // At least 1, so a frame never covers more than one game second. runHeadless reads a
            // value of 0 or less as no rate asked for, and takes 30.
            if (!value(v) || !parseNumber(v, o.fixedStepFps) || o.fixedStepFps < 1 ||
                o.fixedStepFps > 1000)
                return fail("--fixed-step needs frames per second (1 to 1000)");
        } else if (flag == "--unpaced") {
            o.unpaced = true;
        } else if (flag == "--quit-after") {
            if (!value(v) || !parseNumber(v, o.quitAfter) || o.quitAfter <= 0 || o.quitAfter > 1e7)
                return fail("--quit-after needs a positive number of seconds");
        } else if (flag == "--language") {
            // languageIndex in the gallery maps these same names and falls back to Japanese, so a
            // language added here needs adding there too.
            if (!value(v) || (v != "ja" && v != "en" && v != "zhtw" && v != "ko"))
                return fail("--language needs ja, en, zhtw or ko");
            o.language = v;
        } else if (flag == "--gallery") {
            if (!value(v) || v.empty()) return fail("--gallery needs a directory");
            o.gallery = v;
        } else if (flag == "--bake-content") {
            if (!value(v) || v.empty()) return fail("--bake-content needs a directory");
            o.bakeContent = v;
        } else {
            return fail("unknown option '" + flag + "' (see --help)");
        }
    }
    // --gallery is not in isWindowOnly, so it needs this check of its own, with its own message.
    if (o.gallery && o.headless)
        return fail("--gallery draws its pictures in a window, not headless");
    // Names the first such flag: "--headless --at 3 --window 540x960" complains about --at.
    if (o.headless && !windowOnly.empty())
        return fail(windowOnly + " needs a window; a --headless run cannot honour it");
    if (!o.headless && !headlessOnly.empty())
        return fail(headlessOnly +
                    " is for --headless runs; a window runs until it is closed "
                    "(or for --quit-after S)");
    // Done last, so the environment is consulted only when no directory was given; dataDirGiven
    // stays false.
    if (o.dataDir.empty()) o.dataDir = defaultDataDir();
    return {o, {}};
}

// An explicit level wins in either mode. Otherwise a headless run stays quieter, leaving out info
// lines such as the save data report of GameSetup.
engine::LogLevel effectiveLogLevel(const Options& options) {
    if (options.logLevel) return *options.logLevel;
    return options.headless ? engine::LogLevel::Warn : engine::LogLevel::Info;
}

}  // namespace lumenhall::app
