#include "game/scenes/GameScenes.h"

#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/core/Subscription.h"
#include "game/core/AppInitMgr.h"
#include "game/scenes/BackendTestScene.h"

namespace lumenhall {

void registerGameScenes(engine::SceneManager& scenes, const GameEnvironment& env) {
    // The builders keep a copy of the environment: scenes load long after this call.
    scenes.registerScene("Title", [env](engine::Scene& s) { buildTitleScene(s, env); });
    scenes.registerScene("Main", [env](engine::Scene& s) { buildMainScene(s, env); });
    scenes.registerScene("UI", [env](engine::Scene& s) { buildUiScene(s, env); });
    scenes.registerScene(kBackendTestSceneName,
                         [env](engine::Scene& s) { buildBackendTestScene(s, env); });

    if (!env.prefs) return;
    // Once per launch, whichever scene comes first.
    auto firstLoad = std::make_shared<engine::Subscription>();
    engine::Preferences* prefs = env.prefs;
    *firstLoad = scenes.sceneLoaded.connect([firstLoad, prefs](engine::Scene&, engine::LoadMode) {
        firstLoad->dispose();
        AppInitMgr::AppInitialize(*prefs);
    });
}

}  // namespace lumenhall
