#pragma once
// Two worked examples of StateMachine for states of a battle and of some
// other flow. The game never creates them; they show how a machine is
// declared over its own enumeration and started from its zero state.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "game/economy/EnumNames.h"
#include "game/museum/StateMachine.h"

namespace lumenhall {

enum class BattleState : int32_t {
    Wait = 0,
    Init = 1,
    CreateDngn = 2,
    PlayerTurn = 3,
    EnemyTurn = 4,
    Win = 5,
    Lose = 6,
    End = 7
};

enum class SomethingState : int32_t {
    Wait = 0,
    Init = 1,
    Battle = 2,
    Win = 3,
    Lose = 4,
    Assend = 5,
    End = 6
};

template <>
struct EnumNames<BattleState> {
    static constexpr std::array<std::pair<std::string_view, BattleState>, 8> values{{
        {"Wait", BattleState::Wait},
        {"Init", BattleState::Init},
        {"CreateDngn", BattleState::CreateDngn},
        {"PlayerTurn", BattleState::PlayerTurn},
        {"EnemyTurn", BattleState::EnemyTurn},
        {"Win", BattleState::Win},
        {"Lose", BattleState::Lose},
        {"End", BattleState::End},
    }};
};
template <>
struct EnumNames<SomethingState> {
    static constexpr std::array<std::pair<std::string_view, SomethingState>, 7> values{{
        {"Wait", SomethingState::Wait},
        {"Init", SomethingState::Init},
        {"Battle", SomethingState::Battle},
        {"Win", SomethingState::Win},
        {"Lose", SomethingState::Lose},
        {"Assend", SomethingState::Assend},
        {"End", SomethingState::End},
    }};
};

class FSMforBattle : public StateMachine<BattleState> {
public:
    // Wait is the zero state a new machine is already in, so this only logs "Same state:Wait".
    void initFSM() { SetState(BattleState::Wait); }
};

class FSMforSomething : public StateMachine<SomethingState> {
public:
    void initFSM() {}
};

}  // namespace lumenhall
