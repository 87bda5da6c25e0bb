#pragma once
// A gentle pulse of a UI group's opacity between `low` and `high`, starting
// `delaySec` after the object is shown (hidden until then): "tap to start"
// breathing on the title, the cue that a tap skips the opening video.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UiGroup;
}

namespace lumenhall {

class PulseAlpha : public engine::Component {
public:
    float low = 0.45f;
    float high = 1;
    float periodSec = 1.6f;
    float delaySec = 0;
    float fadeInSec = 0.4f;  // from hidden to the pulse, once the delay has passed
    engine::Ref<engine::UiGroup> group;

    // The opacity `t` seconds after the object was shown.
    float alphaAt(float t) const;

protected:
    void onEnable() override;
    void update() override;

private:
    float shownFor_ = 0;
};

}  // namespace lumenhall
