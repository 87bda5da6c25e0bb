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
    for (Skybox* s : EnabledSet<Skybox>::of(runtime)) {
        if (s->material) return s->material.get();
    }
    return nullptr;
}

}  // namespace engine
