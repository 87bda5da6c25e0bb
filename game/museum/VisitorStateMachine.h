#pragma once
// A visitor's two states, idle and walking, on the game's state machine.

#include "game/core/Enums.h"
#include "game/museum/StateMachine.h"

namespace lumenhall {

class VisitorStateMachine : public StateMachine<VisitorStateType> {};

}  // namespace lumenhall
