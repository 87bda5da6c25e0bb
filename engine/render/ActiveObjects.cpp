/*
 * Visits objects depth first, scene by scene and root by root, descending into children only after
 * their parent was visited.
 */
#include "engine/render/ActiveObjects.h"

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {
void walk(Object& object, const std::function<void(Object&)>& visit) {
    // The object's own flag is enough, because the walk arrives here only through active
    // ancestors.
    if (!object.activeSelf() || object.isDestroying()) return;
    visit(object);
    // Children by index: the list is not changed by visits (see the header).
    const auto& children = object.transform().children();
    for (std::size_t i = 0; i < children.size(); ++i) walk(children[i]->object(), visit);
}
}  // namespace

void ActiveObjects::forEach(Runtime& runtime, const std::function<void(Object&)>& visit) {
    for (Scene* scene : scenesOf(runtime).loadedScenes()) {
        for (Object* root : scene->rootObjects()) walk(*root, visit);
    }
}

void ActiveObjects::forEachBelow(Object& root, const std::function<void(Object&)>& visit) {
    // The walk never looks above its starting object, so inactive ancestors are ruled out here.
    if (!root.activeInHierarchy()) return;
    walk(root, visit);
}

}  // namespace engine
