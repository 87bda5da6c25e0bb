#pragma once
// A visitor standing still: the "Idle" animation, nothing else.

#include "game/museum/BaseVisitorState.h"

namespace lumenhall {

class VisitorStateIdle : public BaseVisitorState {
public:
    VisitorStateIdle(engine::Transform& visitorTrans, engine::Animator* anim)
        : BaseVisitorState(visitorTrans, anim) {}

    void Start() override { play("Idle"); }
    void Update() override {}
    void Complete() override {}
};

}  // namespace lumenhall
