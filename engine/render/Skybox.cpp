#include "engine/render/Skybox.h"

#include "engine/core/Object.h"
#include "engine/render/ActiveObjects.h"

namespace engine {

Material* Skybox::current(Runtime& runtime) {
    Material* found = nullptr;
    ActiveObjects::forEach(runtime, [&](Object& o) {
        if (found) return;
        if (Skybox* s = o.getComponent<Skybox>(); s && s->enabled() && s->material)
            found = s->material.get();
    });
    return found;
}

}  // namespace engine
