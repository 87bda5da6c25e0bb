#include "game/scenes/GameScenes.h"

#include "engine/core/SceneManager.h"

namespace lumenhall {

void registerGameScenes(engine::SceneManager& scenes, const GameEnvironment& env) {
    // The builders keep a copy of the environment: scenes load long after this call.
    scenes.registerScene("Main", [env](engine::Scene& s) { buildMainScene(s, env); });
    scenes.registerScene("UI", [env](engine::Scene& s) { buildUiScene(s, env); });
}

}  // namespace lumenhall
