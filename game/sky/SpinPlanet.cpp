#include "game/sky/SpinPlanet.h"

#include "engine/core/RuntimeParts.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace lumenhall {

void SpinPlanet::update() {
    engine::Transform& t = transform();
    // Multiplying on the right turns about the local axis, not the world's.
    t.setLocalRotation(
        t.localRotation() *
        engine::Quat::angleAxis(speed * engine::timeOf(runtime()).deltaTime, engine::Vec3::up()));
}

}  // namespace lumenhall
