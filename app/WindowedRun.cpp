#include "app/WindowedRun.h"

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "app/Gallery.h"
#include "app/GameSetup.h"
#include "engine/core/FindObjectOfType.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"
#include "game/core/GameMgr.h"
#include "game/scenes/MainWorldArt.h"
#include "game/scenes/OpeningClip.h"
#include "game/scenes/UiLook.h"
#include "platform/DemoScene.h"
#include "platform/DesktopNotifier.h"
#include "platform/Windowed.h"

namespace lumenhall::app {

int runWindowedGame(const Options& options) {
    if (options.gallery) return runGallery(options);
    // The GL driver loads while the save files, the tables and the scenes are set up.
    const std::jthread glDriver =
        platform::loadGlDriverAhead(options.windowWidth, options.windowHeight);
    // And SDL's video with its GL library, which the window takes over.
    std::shared_ptr<platform::VideoAhead> video =
        platform::startVideoAhead(options.windowWidth, options.windowHeight);
    std::unique_ptr<GameSetup> setup = GameSetup::openOrReport(options);
    if (!setup) return 2;
    engine::Runtime& runtime = setup->runtime();
    platform::registerDemoScene(runtime);
    platform::DesktopNotifier::installIfPresent(runtime.notifications(), "Lumenhall");
    // The application opens on the title, which goes on to "Main" at the player's tap.
    const std::string first = options.scene.empty() ? "Title" : options.scene;
    if (!runtime.scenes().hasScene(first)) {
        std::fprintf(stderr, "lumenhall: no scene named \"%s\"\n", first.c_str());
        return 2;
    }
    runtime.scenes().loadScene(first);

    platform::WindowedOptions w;
    w.windowWidth = options.windowWidth;
    w.windowHeight = options.windowHeight;
    if (options.screenshot) w.screenshotPath = options.screenshot->string();
    w.screenshotAt = options.screenshotAt;
    if (options.script) w.scriptPath = options.script->string();
    w.framesReport = options.framesReport;
    w.startedAt = options.startedAt;
    // Asked after every frame until the museum takes input. Looked up quietly: before the
    // museum there is no GameMgr, and that is no error to log.
    w.interactive = [&runtime] {
        const GameMgr* game = engine::findObjectOfType<GameMgr>(runtime);
        return game && game->isRunning();
    };
    w.quitAfter = options.quitAfter;
    w.language = options.language;
    w.fixedStep = options.fixedStepFps > 0 ? 1.0 / options.fixedStepFps : 0;
    w.unpaced = options.unpaced;
    w.videoAhead = video;
    // What the first frames would otherwise make as they draw it is made on threads of its own
    // while the window opens. The interface's kit (panels, buttons, lights) for either scene.
    const std::jthread kitAhead([kit = lumenhall::uilook::kitTextures()] {
        for (const std::shared_ptr<const engine::Texture>& texture : kit) texture->pixels();
    });
    // When the title comes first, the sky behind its opening's stars.
    if (first == "Title") lumenhall::makeOpeningAhead(runtime.app().contentCache);
    // When the museum comes first, the planet's picture (the largest painted one), also made
    // ready for the GPU there (premultiplied, with its halved copies), and the hall's floor
    // (the next largest).
    std::jthread floorAhead;
    if (first == "Main") {
        w.uploadAhead.push_back(lumenhall::planetSurfaceTexture(runtime.app().contentCache));
        floorAhead = engine::paintAhead(lumenhall::hallFloorTexture());
    }
    int code = platform::runWindowed(w, runtime);
    // Pause (already, when the window closed), then quitting: the same end as headless.
    setup->close();
    return code;
}

}  // namespace lumenhall::app
