#pragma once
// What the small per-constellation components share: the animator of their
// own object, triggered by name, for the scene to bind (animation events,
// buttons). The tap's ring of light is not built yet and only says so.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace lumenhall {

class ZodiacFigureAnim : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;

    void changeState(std::string_view trigger) {
        if (engine::Animator* a = animator.get()) a->setTrigger(trigger);
    }
    void playTapRingFx() { engine::Log::info("光のエフェクトが再生される（未実装）"); }

protected:
    void awake() override { animator = object().getComponent<engine::Animator>(); }
};

}  // namespace lumenhall
