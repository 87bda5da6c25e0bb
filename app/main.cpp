// The front door: parse the command line, then run the game headless or in a window.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/ContentBake.h"
#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "lumenhall/Version.h"
#ifdef LUMENHALL_WITH_PLATFORM
#include "app/WindowedRun.h"
#endif

namespace {
// Taken while the program is set up, before main(): the start's times count from here.
const auto kProcessStarted = std::chrono::steady_clock::now();
}  // namespace

int main(int argc, char** argv) {
    using namespace lumenhall::app;
    ParseResult parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "lumenhall: %s\n", parsed.error.c_str());
        return 2;
    }
    parsed.options->startedAt = kProcessStarted;
    const Options& options = *parsed.options;
    if (options.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("lumenhall %s\n", lumenhall::kVersion);
        return 0;
    }
    engine::Log::setStderrLevel(effectiveLogLevel(options));
    if (options.bakeContent) {
        std::string error;
        if (!bakeContent(*options.bakeContent, error)) {
            std::fprintf(stderr, "lumenhall: --bake-content: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (!options.headless) {
#ifdef LUMENHALL_WITH_PLATFORM
        return runWindowedGame(options);
#else
        std::fprintf(stderr, "lumenhall: this build has no window; run it with --headless\n");
        return 2;
#endif
    }
    return runHeadless(options);
}
