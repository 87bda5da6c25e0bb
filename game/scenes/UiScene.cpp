// The "UI" scene: the interface managers. "Main" loads it alongside itself.

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/debug/DebugMgr.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/EntityMgr.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {

void buildUiScene(engine::Scene& scene, const GameEnvironment& /*env*/) {
    engine::Object& managers = scene.createObject("UiManagers");
    scene.createObject("ViewMgr", &managers).addComponent<ViewMgr>();
    scene.createObject("EntityMgr", &managers).addComponent<EntityMgr>();
    scene.createObject("DebugMgr", &managers).addComponent<DebugMgr>();
}

}  // namespace lumenhall
