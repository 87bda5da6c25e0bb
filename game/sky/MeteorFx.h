#pragma once
// A meteor's flight: its object (a streak facing the camera, its head at the
// object) races down across the main view, from the left where meteors appear, for kFlightSec,
// fading in at once and out towards the end; FxObjCtrl removes it after that.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class UiGroup;
}

namespace lumenhall {

class MeteorFx : public engine::Component {
public:
    static constexpr float kFlightSec = 1.6f;
    static constexpr float kFadeInSec = 0.12f;
    static constexpr float kFadeOutSec = 0.5f;
    // Across the view: right and down, as the streak is drawn.
    static constexpr engine::Vec2 kScreenDirection{0.93f, -0.36f};

    float speed = kDefaultSpeed;         // world units per second
    engine::Ref<engine::UiGroup> group;  // the streak, faded in and out

    // The group's alpha `age` seconds into the flight.
    static float alphaAt(float age);
    // The world velocity of a flight starting now: across the main view as it is turned now.
    static engine::Vec3 flightVelocity(float speed);
    // Where a meteor starting at `from` now goes out: halfway through its fade.
    static engine::Vec3 landing(engine::Vec3 from) {
        return from + flightVelocity(kDefaultSpeed) * (kFlightSec - kFadeOutSec * 0.5f);
    }
    static constexpr float kDefaultSpeed = 24;  // world units per second

protected:
    void start() override;
    void update() override;

private:
    engine::Vec3 velocity_;
    float age_ = 0;
};

}  // namespace lumenhall
