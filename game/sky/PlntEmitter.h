#pragma once
// Blinking lights on the planet: each light gets its own material and one of
// two endless blink patterns, picked at random when the scene starts.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Sequence.h"

namespace lumenhall {

class PlntEmitter : public engine::Component {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> plntLights;
    int emissionID = 0;       // id of the colour property "_EmissionColor"
    float emissionValue = 0;  // a scene setting nothing reads

    // Type 0: two slow blinks, each hold 3..4 s, drawn once; type 1: a long hold
    // and a triple blink, 5.4 s a round. Both loop until the emitter goes.
    void setEmissionType(const std::shared_ptr<engine::Material>& material, int type);

    // The running patterns, in the order of plntLights.
    const std::vector<engine::Sequence>& sequences() const { return sequences_; }

protected:
    void start() override;

private:
    std::vector<engine::Sequence> sequences_;
};

}  // namespace lumenhall
