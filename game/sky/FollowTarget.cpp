/*
 * Re-places the object behind its target each frame from the line between them, and stays put
 * while there is no target.
 */
#include "game/sky/FollowTarget.h"

#include "engine/core/Transform.h"

namespace lumenhall {

void FollowTarget::lateUpdate() {
    engine::Object* target = targetObj.get();
    if (!target) return;
    engine::Transform& t = transform();
    const engine::Vec3 goal = target->transform().position();
    const engine::Vec3 along = (goal - t.position()).normalized();
    t.lookAt(goal);  // keeps the rotation when standing on the target
    const engine::Vec3 p = goal - along * offset;
    // From the origin, with the target at (0, 0, 10) and offset 6, this gives (0, 3, 4).
    t.setPosition({p.x, goal.y + offset * 0.5f, p.z});
}

}  // namespace lumenhall
