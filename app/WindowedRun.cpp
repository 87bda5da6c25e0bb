#include "app/WindowedRun.h"

#include <cstdio>
#include <memory>

#include "app/GameSetup.h"
#include "engine/core/Runtime.h"
#include "platform/DemoScene.h"
#include "platform/DesktopNotifier.h"
#include "platform/Windowed.h"

namespace lumenhall::app {

int runWindowedGame(const Options& options) {
    std::unique_ptr<GameSetup> setup = GameSetup::openOrReport(options);
    if (!setup) return 2;
    engine::Runtime& runtime = setup->runtime();
    platform::registerDemoScene(runtime);
    platform::DesktopNotifier::installIfPresent(runtime.notifications(), "Lumenhall");
    if (options.scene.empty()) {
        runtime.scenes().loadScene("Main");  // which loads "UI" alongside itself
    } else if (runtime.scenes().hasScene(options.scene)) {
        runtime.scenes().loadScene(options.scene);
    } else {
        std::fprintf(stderr, "lumenhall: no scene named \"%s\"\n", options.scene.c_str());
        return 2;
    }

    platform::WindowedOptions w;
    w.windowWidth = options.windowWidth;
    w.windowHeight = options.windowHeight;
    if (options.screenshot) w.screenshotPath = options.screenshot->string();
    w.screenshotAt = options.screenshotAt;
    if (options.script) w.scriptPath = options.script->string();
    w.framesReport = options.framesReport;
    w.quitAfter = options.quitAfter;
    w.language = options.language;
    w.fixedStep = options.fixedStepFps > 0 ? 1.0 / options.fixedStepFps : 0;
    w.unpaced = options.unpaced;
    int code = platform::runWindowed(w, runtime);
    // Pause (already, when the window closed), then quitting: the same end as headless.
    setup->close();
    return code;
}

}  // namespace lumenhall::app
