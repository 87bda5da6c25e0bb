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
    // The targets mostly share one parent (the lanterns' spinning group): its matrix is read
    // once for all of them, and each position is worked out from it as Transform::position()
    // would.
    const engine::Transform* parent = nullptr;
    engine::Mat4 parentToWorld;
    for (std::size_t i = 0; i < n; ++i) {
        engine::Object* target = targets[i].get();
        if (!target) continue;
        const engine::Transform& t = target->transform();
        const engine::Transform* p = t.parent();
        if (!p) {
            group->spheres[i].position = t.localPosition();
            continue;
        }
        if (p != parent) {
            parent = p;
            parentToWorld = p->localToWorldMatrix();
        }
        group->spheres[i].position = parentToWorld.transformPoint(t.localPosition());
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
