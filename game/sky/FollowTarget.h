#pragma once
// Keeps station behind a target: `offset` units back along the line to it, half
// `offset` above it, looking along that line. Runs after every per-frame update
// so it follows where the target ends up this frame.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace lumenhall {

class FollowTarget : public engine::Component {
public:
    engine::Ref<engine::Object> targetObj;
    float offset = 6;  // world units

protected:
    void lateUpdate() override;
};

}  // namespace lumenhall
