#include "game/sky/CullingCtrl.h"

#include <algorithm>

#include "engine/core/RuntimeParts.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace lumenhall {

void CullingCtrl::start() {
    group = std::make_unique<engine::CullingGroup>(runtime());
    engine::Camera* cam = engine::Camera::main(runtime());
    group->targetCamera = cam;
    group->distanceReference = cam ? &cam->object() : nullptr;
    group->boundingDistances.assign(kBoundingDistances.begin(), kBoundingDistances.end());
    group->spheres.assign(targets.size(), engine::BoundingSphere{{}, kSphereRadius});
    group->onStateChanged = [this](const engine::CullingGroupEvent& ev) { OnChange(ev); };
}

void CullingCtrl::update() {
    if (!group) return;
    const std::size_t n = std::min(targets.size(), group->spheres.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (engine::Object* target = targets[i].get())
            group->spheres[i].position = target->transform().position();
    }
}

void CullingCtrl::OnChange(const engine::CullingGroupEvent& ev) {
    if (ev.index < 0 || ev.index >= static_cast<int>(targets.size())) return;
    engine::Object* target = targets[static_cast<std::size_t>(ev.index)].get();
    if (!target) return;
    target->setActive(ev.isVisible);
    // Five distances make bands 0..5, so in practice visibility alone decides.
    if (ev.currentDistance > 5) target->setActive(false);
}

void CullingCtrl::onDestroy() {
    if (!group) return;
    group->onStateChanged = nullptr;
    group.reset();
}

}  // namespace lumenhall
