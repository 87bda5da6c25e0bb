/*
 * Climbs from the object through its parents, folding in each enabled group; with none, the
 * defaults mean opaque and touchable.
 */
#include "engine/ui/UiGroup.h"

#include "engine/core/Object.h"

namespace engine {

UiGroup::Effect UiGroup::effectOn(const Object& object) {
    Effect e;
    for (const Object* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (const auto& c : o->components()) {
            auto* g = componentCast<const UiGroup>(c.get());
            if (!g || !g->enabled() || !g->lifetime().alive()) continue;
            e.alpha *= g->alpha;
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the component loop, so the object's other groups count whatever their
        // order.
        if (stop) break;
    }
    return e;
}

}  // namespace engine
