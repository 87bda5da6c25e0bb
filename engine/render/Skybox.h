#pragma once
// The scene's sky: drawn behind everything by cameras that clear to the sky.
// The first enabled (and active) Skybox with a material is the sky of the frame;
// its material (shader "Sky") carries the star-layer keywords and "_Rotation".

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Runtime;

class Skybox : public Component {
public:
    Skybox() = default;
    explicit Skybox(std::shared_ptr<Material> sky) : material(std::move(sky)) {}

    std::shared_ptr<Material> material;

    // The material of the current sky, or nullptr.
    static Material* current(Runtime& runtime);

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
