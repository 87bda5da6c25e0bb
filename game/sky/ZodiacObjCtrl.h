#pragma once
// One constellation in the sky. The sky manager holds these in table order and
// forwards state requests to them. For now a state change shows the
// constellation (any state but None) or hides it; its projection show, the
// idle animation and the disappear/reappear cycle come with the constellation
// objects themselves.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"

namespace lumenhall {

class ZodiacObjCtrl : public engine::Component {
public:
    ZodiacStateType crntState = ZodiacStateType::None;

    void changeStateTo(ZodiacStateType state) {
        crntState = state;
        object().setActive(state != ZodiacStateType::None);
    }
};

}  // namespace lumenhall
