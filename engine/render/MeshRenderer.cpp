/*
 * Registers the renderer in the runtime's enabled set and gives it a material of its own on
 * request.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/EnabledSet.h"

namespace engine {

void MeshRenderer::onEnable() {
    EnabledSet<MeshRenderer>::add(this);
}

void MeshRenderer::onDisable() {
    EnabledSet<MeshRenderer>::remove(this);
}

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        // With no material assigned, a default one is made, so there is one to return.
        sharedMaterial_ = sharedMaterial_ ? sharedMaterial_->clone() : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *sharedMaterial_;
}

}  // namespace engine
