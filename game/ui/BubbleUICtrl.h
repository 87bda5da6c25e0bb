#pragma once
// A speech bubble over a visitor showing one icon from the sprite manager's list.
// Each time it is shown it pops in (a quick swell past its size and back) and then
// bobs gently until it is hidden.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class Image;
}

namespace lumenhall {

class BubbleUICtrl : public engine::Component {
public:
    static constexpr float kPopSec = 0.35f;  // the pop-in
    static constexpr float kBobPeriodSec = 2.2f;
    static constexpr float kBobHeight = 0.06f;  // the bob, in the body's parent's units

    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Object> body;  // what pops and bobs (the bubble's picture and icon)

    // The icon becomes the sprite manager's sprite `sprID`, drawn from the runtime's
    // sprite registry (empty when the registry has no picture of that name).
    void setBubbleIcon(int sprID);

    // The body's scale `t` seconds after the bubble was shown, 0..1 with an overshoot.
    static float popScale(float t);

protected:
    void onEnable() override;
    void update() override;

private:
    float shownFor_ = 0;
    bool restTaken_ = false;
    engine::Vec3 restScale_ = engine::Vec3::one();
    engine::Vec3 restPos_ = engine::Vec3::zero();
};

}  // namespace lumenhall
