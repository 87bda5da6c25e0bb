/*
 * Runs endless blinks on the emission colour of the planet's lights. At start each light present
 * gets a material of its own, and setEmissionType builds a looping tween sequence on that material
 * and keeps it in sequences_. The property id has to be looked up before that, as the tweens read
 * and write the colour through it.
 */
#include "game/sky/PlntEmitter.h"

#include "engine/core/Random.h"
#include "engine/core/RuntimeParts.h"
#include "engine/tween/TweenManager.h"

namespace lumenhall {
namespace {
constexpr float kFadeSeconds = 0.2f;  // each change of colour
}

void PlntEmitter::start() {
    emissionID = engine::Material::propertyId("_EmissionColor");
    for (const auto& light : plntLights) {
        engine::MeshRenderer* renderer = light.get();
        // A missing light adds no sequence, so later lights then sit at a lower index in
        // sequences_ than in plntLights.
        if (!renderer) continue;
        renderer->material();  // the light's own copy, so the lights blink apart
        setEmissionType(renderer->sharedMaterial(), engine::randomOf(runtime()).range(0, 2));
    }
}

void PlntEmitter::setEmissionType(const std::shared_ptr<engine::Material>& material, int type) {
    if (!material) return;
    engine::TweenManager& tweens = engine::tweensOf(runtime());
    // Copied so that the tweens capture the number and not this component.
    const int id = emissionID;
    // The tweens hold the material, so a light that goes first leaves nothing dangling.
    auto fadeTo = [&tweens, material, id](engine::Color c) {
        return tweens.to([material, id] { return material->getColor(id); },
                         [material, id](engine::Color v) { material->setColor(id, v); }, c,
                         kFadeSeconds);
    };
    const engine::Color white = engine::Color::white();
    const engine::Color black = engine::Color::black();
    engine::Sequence seq = tweens.sequence();
    if (type == 0) {
        // Four fades and two holds make a round of 6.8 to 8.8 s.
        const float hold1 = engine::randomOf(runtime()).range(3.0f, 4.0f);
        const float hold2 = engine::randomOf(runtime()).range(3.0f, 4.0f);
        seq.append(fadeTo(white))
            .appendInterval(hold1)
            .append(fadeTo(black))
            .append(fadeTo(white))
            .appendInterval(hold2)
            .append(fadeTo(black));
    } else {
        // Any type but 0 lands here. Seven fades take 1.4 s and the holds 4 s, which gives the 5.4
        // s round; it ends lit.
        seq.append(fadeTo(white))
            .appendInterval(3.0f)
            .append(fadeTo(black))
            .append(fadeTo(white))
            .appendInterval(0.4f)
            .append(fadeTo(black))
            .append(fadeTo(white))
            .appendInterval(0.4f)
            .append(fadeTo(black))
            .append(fadeTo(white))
            .appendInterval(0.2f);
    }
    seq.setLoops(-1, engine::LoopType::Restart).setTarget(*this);
    sequences_.push_back(seq);
}

}  // namespace lumenhall
