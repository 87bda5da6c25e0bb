/*
 * Moves a streak in a straight line across the view while its opacity rises and falls with its
 * age. The velocity is worked out once in start, so a camera that turns later does not bend the
 * flight.
 */
#include "game/sky/MeteorFx.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/Time.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/UiGroup.h"
#include "game/camera/CameraMgr.h"

namespace lumenhall {

// The smaller of the two ramps wins, so alpha is 0 at age 0, 0 again at kFlightSec, and stays 0
// after that.
float MeteorFx::alphaAt(float age) {
    const float in = std::clamp(age / kFadeInSec, 0.0f, 1.0f);
    const float out = std::clamp((kFlightSec - age) / kFadeOutSec, 0.0f, 1.0f);
    return std::min(in, out);
}

engine::Vec3 MeteorFx::flightVelocity(float speed) {
    // The view's own right and up, so the flight matches the streak drawn facing it.
    engine::Vec3 right = engine::Vec3::right(), up = engine::Vec3::up();
    // Without a camera manager or main virtual camera, the world's right and up axes are used.
    if (CameraMgr* cameras = CameraMgr::Instance()) {
        if (engine::VirtualCamera* main = cameras->vcamMain.get()) {
            right = main->transform().right();
            up = main->transform().up();
        }
    }
    return (right * kScreenDirection.x + up * kScreenDirection.y) * speed;
}

void MeteorFx::start() {
    velocity_ = flightVelocity(speed);
    // Hidden at once, so it does not show at full strength before the first update.
    if (engine::UiGroup* g = group.get()) g->alpha = 0;
}

void MeteorFx::update() {
    const float dt = engine::timeOf(runtime()).deltaTime;
    age_ += dt;
    transform().setPosition(transform().position() + velocity_ * dt);
    if (engine::UiGroup* g = group.get()) g->alpha = alphaAt(age_);
}

}  // namespace lumenhall
