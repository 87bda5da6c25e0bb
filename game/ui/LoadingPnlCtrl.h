#pragma once
// The cover of the museum while it loads: its bar follows the start's preparation
// steps (the "UI" scene, the save restore), eased so it glides rather than jumps.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace lumenhall {

class LoadingPnlCtrl : public engine::Component {
public:
    static constexpr float kEasePerSec = 8;  // of the remaining distance

    engine::Ref<engine::Image> barFill;  // filled horizontally
    float shown = 0;                     // 0..1 drawn now

    // The share of the preparation done, 0..1.
    static float loadProgress();

protected:
    void update() override;
};

}  // namespace lumenhall
