/*
 * Keeps enabled skies registered and picks the frame's sky material from them.
 */
#include "engine/render/Skybox.h"

#include "engine/render/EnabledSet.h"

namespace engine {

void Skybox::onEnable() {
    EnabledSet<Skybox>::add(this);
}

void Skybox::onDisable() {
    EnabledSet<Skybox>::remove(this);
}

Material* Skybox::current(Runtime& runtime) {
    // A Skybox without a material is passed over and does not hide a later one.
    Skybox* shown =
        EnabledSet<Skybox>::first(runtime, [](const Skybox& s) { return s.material != nullptr; });
    return shown ? shown->material.get() : nullptr;
}

}  // namespace engine
