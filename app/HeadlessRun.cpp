#include "app/HeadlessRun.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "app/GameSetup.h"
#include "engine/core/Runtime.h"

namespace lumenhall::app {

int runHeadless(const Options& options) {
    std::string error;
    std::unique_ptr<GameSetup> setup = GameSetup::open(options, error);
    if (!setup) {
        std::fprintf(stderr, "lumenhall: %s\n", error.c_str());
        return 2;
    }
    engine::Runtime& runtime = setup->runtime();
    constexpr float kFrame = 1.0f / 30.0f;
    const double seconds = options.seconds > 0 ? options.seconds : 10.0;
    const auto frames = static_cast<long long>(std::llround(seconds * 30.0));
    runtime.scenes().loadScene("Main");
    for (long long i = 0; i < frames && !runtime.app().quitRequested(); ++i) runtime.step(kFrame);
    setup->close();
    return 0;
}

}  // namespace lumenhall::app
