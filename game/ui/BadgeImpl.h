#pragma once
// A notification badge that pulses for as long as it is shown and its object
// is active in the scene. Put it on the badge's own object.

#include "engine/core/Component.h"

namespace lumenhall {

class BadgeImpl : public engine::Component {
public:
    static constexpr float kPulseScale = 1.4f;
    static constexpr float kPulseHalfSec = 0.5f;  // one way of the back-and-forth

    bool isOn = false;  // whether the badge is meant to be shown

    // Shows or hides the badge's object. A badge under an inactive parent is
    // kept as shown and starts pulsing when it becomes active.
    void showBadge(bool isOn);
    // true: an endless pulse from rest size; false: stops every tween on the
    // badge's transform where it is and puts it back at rest size.
    void animBadge(bool isOn);

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace lumenhall
