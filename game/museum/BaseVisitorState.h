#pragma once
// What every visitor state works on: the visitor's transform and the animation player of
// the model it shows.

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/museum/StateBehaviour.h"

namespace lumenhall {

class BaseVisitorState : public StateBehaviour {
public:
    engine::Transform& trans;                  // the visitor's own; the state lives in its machine
    engine::Ref<engine::Animator> animPlayer;  // none: the state plays nothing

protected:
    BaseVisitorState(engine::Transform& visitorTrans, engine::Animator* anim)
        : trans(visitorTrans), animPlayer(anim) {}

    // Plays `state` on the model's animation player, when it has one.
    void play(const char* state) {
        if (engine::Animator* anim = animPlayer.get()) anim->play(state);
    }
};

}  // namespace lumenhall
