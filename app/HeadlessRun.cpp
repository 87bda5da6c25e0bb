#include "app/HeadlessRun.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameSetup.h"
#include "app/RunSummary.h"
#include "engine/core/Runtime.h"

namespace lumenhall::app {

namespace {

// The signal that asked the run to stop, 0 while none has. The loop reads it between frames.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void askToStop(int signal) {
    stopSignal = signal;
}

// SIGINT and SIGTERM end the run the way closing the window does (the game goes to the
// background, then quits, and saves on the way); the previous handlers come back at the end.
class StopOnSignals {
public:
    StopOnSignals() {
        stopSignal = 0;
        previousInt_ = std::signal(SIGINT, askToStop);
        previousTerm_ = std::signal(SIGTERM, askToStop);
    }
    ~StopOnSignals() {
        std::signal(SIGINT, previousInt_);
        std::signal(SIGTERM, previousTerm_);
    }
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

private:
    void (*previousInt_)(int) = SIG_DFL;
    void (*previousTerm_)(int) = SIG_DFL;
};

}  // namespace

int runHeadless(const Options& options) {
    std::unique_ptr<GameSetup> setup = GameSetup::openOrReport(options);
    if (!setup) return 2;
    // A summary file that cannot be written is found out before the run, not after it.
    std::ofstream summaryFile;
    if (options.summaryJson) {
        summaryFile.open(*options.summaryJson, std::ios::trunc);
        if (!summaryFile) {
            std::fprintf(stderr, "lumenhall: cannot write the summary to %s: %s\n",
                         options.summaryJson->c_str(), std::strerror(errno));
            return 2;
        }
    }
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
    StopOnSignals signals;
    long long ran = 0;
    for (; ran < frames && !runtime.app().quitRequested() && !stopSignal; ++ran) {
        runtime.step(kFrame);
    }
    if (stopSignal) {
        engine::Log::warn(stopSignal == SIGINT ? "Headless run stopped by SIGINT"
                                               : "Headless run stopped by SIGTERM");
    }
    // Closing saves what the museum holds, so the summary reads what is on disk.
    setup->close();

    RunSummary summary;
    summary.scene = first;
    summary.seed = options.seed;
    summary.dataDir = options.dataDir;
    summary.freshStart = !setup->foundSaveData();
    summary.frames = ran;
    summary.framesPerSecond = fps;
    summary.playSeconds = static_cast<double>(ran) / fps;
    summary.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    summary.museum = readMuseum(runtime);
    std::fputs(summaryText(summary).c_str(), stdout);
    std::fflush(stdout);
    if (summaryFile.is_open()) {
        summaryFile << summaryJson(summary).dump(2) << '\n';
        summaryFile.close();
        if (!summaryFile) {
            std::fprintf(stderr, "lumenhall: cannot write the summary to %s\n",
                         options.summaryJson->c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace lumenhall::app
