#pragma once
// Draws a mesh with a material at its object's transform, while the object is
// active, the component enabled and `visible` set.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> shared)
        : mesh(std::move(m)), sharedMaterial_(std::move(shared)) {}

    std::shared_ptr<Mesh> mesh;
    bool visible = true;
    // Among renderers of the same material blend class and queue, lower draws first.
    int renderOrder = 0;
    // Bit index 0..31; drawn by cameras whose cullingMask has this bit.
    int layer = 0;

    // The material as assigned, possibly shared with other renderers.
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void setSharedMaterial(std::shared_ptr<Material> m) {
        sharedMaterial_ = std::move(m);
        ownsMaterial_ = false;
    }
    // This renderer's own material: the first call replaces the shared one with a
    // copy, so changes made through it touch this renderer only.
    Material& material();

    bool isDrawn() const { return visible && mesh && sharedMaterial_ && isActiveAndEnabled(); }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
};

}  // namespace engine
