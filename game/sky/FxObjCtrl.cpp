#include "game/sky/FxObjCtrl.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace lumenhall {

void FxObjCtrl::start() {
    engine::Runtime& rt = runtime();
    engine::Ref<engine::Object> self = &object();
    // Bound to the object, not to this component: like any scheduled removal it
    // stands even when the component itself is taken off.
    rt.timers()
        .add(rt.time().time, lifetime, 0,
             [self] {
                 if (engine::Object* o = self.get()) o->runtime().destroy(*o);
             })
        .addTo(object());
}

}  // namespace lumenhall
