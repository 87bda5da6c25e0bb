#pragma once
// A burst of light played where something pops (a tapped heart, a finished
// constellation): its object swells from a small size and fades out, then hides.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class UiGroup;
}

namespace lumenhall {

class BurstFx : public engine::Component {
public:
    float durationSec = 0.45f;
    float fromScale = 0.4f;  // of the object's scale when built
    float toScale = 1.8f;
    engine::Ref<engine::UiGroup> group;  // faded out

    // Shows the object at local position `at` and plays the burst from its start.
    void play(engine::Vec3 at);

protected:
    void awake() override;

private:
    engine::Vec3 restScale_ = engine::Vec3::one();
    engine::Tween scale_;
    engine::Tween fade_;
};

}  // namespace lumenhall
