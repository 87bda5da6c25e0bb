#include "app/HeadlessRun.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace lumenhall::app {

int runHeadless(const Options& options) {
    std::unique_ptr<GameSetup> setup = GameSetup::openOrReport(options);
    if (!setup) return 2;
    engine::Runtime& runtime = setup->runtime();
    // 30 frames a game second unless --fixed-step asks for another rate: fewer, longer frames
    // simulate a long stretch sooner, at the cost of exactness.
    const double fps = options.fixedStepFps > 0 ? options.fixedStepFps : 30.0;
    const auto kFrame = static_cast<float>(1.0 / fps);
    const double seconds = options.seconds > 0 ? options.seconds : 10.0;
    const auto frames = static_cast<long long>(std::llround(seconds * fps));
    const auto wallStart = std::chrono::steady_clock::now();
    // No one taps the title in a simulation: it starts on "Main" unless asked otherwise.
    const std::string first = options.scene.empty() ? "Main" : options.scene;
    if (!runtime.scenes().hasScene(first)) {
        std::fprintf(stderr, "lumenhall: no scene named \"%s\"\n", first.c_str());
        return 2;
    }
    runtime.scenes().loadScene(first);
    long long ran = 0;
    for (; ran < frames && !runtime.app().quitRequested(); ++ran) runtime.step(kFrame);
    setup->close();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    char summary[160];
    std::snprintf(summary, sizeof summary, "Headless run: %.1f s of play (%lld frames) in %.3f s",
                  static_cast<double>(ran) / fps, ran, wall);
    engine::Log::info(summary);
    return 0;
}

}  // namespace lumenhall::app
