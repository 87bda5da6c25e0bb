#include "game/sky/FxObjCtrl.h"

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/Time.h"
#include "engine/core/TimerQueue.h"

namespace lumenhall {

void FxObjCtrl::start() {
    engine::Runtime& rt = runtime();
    engine::Ref<engine::Object> self = &object();
    // Bound to the object, not to this component: like any scheduled removal it
    // stands even when the component itself is taken off.
    engine::timersOf(rt)
        .add(engine::timeOf(rt).time, lifetime, 0,
             [self] {
                 if (engine::Object* o = self.get()) o->destroy();
             })
        .addTo(object());
}

}  // namespace lumenhall
