/*
 * Sets each live renderer's emission to a cosine of time with a phase taken from its index, so the
 * wave repeats about every 3.14 seconds.
 */
#include "game/sky/EmissionTest.h"

#include <cmath>

#include "engine/core/RuntimeParts.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"

namespace lumenhall {

void EmissionTest::start() {
    // Looked up once, because update needs the id for each renderer in every frame.
    emissionID = engine::Material::propertyId("_EmissionColor");
}

void EmissionTest::update() {
    const double time = engine::timeOf(runtime()).time;
    for (std::size_t i = 0; i < objMesh.size(); ++i) {
        engine::MeshRenderer* renderer = objMesh[i].get();
        if (!renderer) continue;
        // Radians: neighbours sit 30 rad apart on the wave.
        const float v = static_cast<float>(std::cos(static_cast<double>(i) * 30 + 2 * time));
        emissionValue = v;
        renderer->material().setColor(emissionID, {v, v, v, 1});
    }
}

}  // namespace lumenhall
