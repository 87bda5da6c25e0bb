#pragma once
// Sweeps a grey emission wave across a row of renderers, each a phase apart.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace lumenhall {

class EmissionTest : public engine::Component {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> objMesh;
    int emissionID = 0;       // id of the colour property "_EmissionColor"
    float emissionValue = 0;  // the grey level set last

protected:
    void start() override;
    void update() override;
};

}  // namespace lumenhall
