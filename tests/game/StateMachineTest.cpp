// The state machine: one state at a time, the old state completed before the new one starts,
// "Same state:" for a switch to the current key, Clear keeping the key, and the programming
// errors of a repeated or a missing key.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/Enums.h"
#include "game/museum/SampleStateMachines.h"
#include "game/museum/StateBehaviour.h"
#include "game/museum/StateMachine.h"

namespace lumenhall {
namespace {

// No EnumNames for this one: log lines fall back to the number.
enum class Unnamed { Zero = 0, One = 1, Seven = 7 };

using Calls = std::vector<std::string>;

// Adds a state whose hooks write "<label>.start", "<label>.update", "<label>.complete".
template <class T>
void addRecorded(StateMachine<T>& machine, T key, const std::string& label, Calls& calls) {
    machine.Add(
        key, [&calls, label] { calls.push_back(label + ".start"); },
        [&calls, label] { calls.push_back(label + ".update"); },
        [&calls, label] { calls.push_back(label + ".complete"); });
}

struct StateMachineTest : ::testing::Test {
    engine::LogCapture log;
    FSMforBattle machine;
    Calls calls;

    void SetUp() override {
        addRecorded(machine, BattleState::Wait, "Wait", calls);
        addRecorded(machine, BattleState::PlayerTurn, "Player", calls);
        addRecorded(machine, BattleState::EnemyTurn, "Enemy", calls);
    }
};

TEST_F(StateMachineTest, ANewMachineIsInItsZeroStateWithNothingRunning) {
    machine.initFSM();  // SetState(Wait), the zero value
    machine.Update();

    EXPECT_EQ(log.count("Same state:Wait"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(machine.GetState(), BattleState::Wait);
}

TEST_F(StateMachineTest, SwitchingCompletesTheOldStateBeforeStartingTheNewOne) {
    machine.SetState(BattleState::PlayerTurn);
    machine.Update();
    machine.Update();
    machine.SetState(BattleState::EnemyTurn);
    machine.Update();

    EXPECT_EQ(calls, (Calls{"Player.start", "Player.update", "Player.update", "Player.complete",
                            "Enemy.start", "Enemy.update"}));
    EXPECT_EQ(machine.GetState(), BattleState::EnemyTurn);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StateMachineTest, SwitchingToTheCurrentStateOnlyLogs) {
    machine.SetState(BattleState::EnemyTurn);
    calls.clear();

    machine.SetState(BattleState::EnemyTurn);
    machine.Update();

    EXPECT_EQ(log.count("Same state:EnemyTurn"), 1);
    EXPECT_EQ(calls, Calls{"Enemy.update"});  // not completed, not started again, still running
}

TEST_F(StateMachineTest, ClearForgetsTheStatesButKeepsTheKey) {
    machine.SetState(BattleState::PlayerTurn);
    calls.clear();

    machine.Clear();
    machine.Update();
    EXPECT_EQ(machine.GetState(), BattleState::PlayerTurn);
    EXPECT_TRUE(machine.stateTable.empty());
    EXPECT_TRUE(calls.empty());  // the forgotten state is not completed

    // Re-added states: the kept key is still "the same state", so nothing runs yet.
    addRecorded(machine, BattleState::PlayerTurn, "Player2", calls);
    addRecorded(machine, BattleState::EnemyTurn, "Enemy2", calls);
    machine.SetState(BattleState::PlayerTurn);
    machine.Update();
    EXPECT_EQ(log.count("Same state:PlayerTurn"), 1);
    EXPECT_TRUE(calls.empty());

    machine.SetState(BattleState::EnemyTurn);
    EXPECT_EQ(calls, Calls{"Enemy2.start"});
}

TEST_F(StateMachineTest, AStateAddedTwiceIsRefusedAndTheFirstOneStays) {
    try {
        addRecorded(machine, BattleState::PlayerTurn, "Again", calls);
        FAIL() << "a repeated key was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "state BattleState.PlayerTurn is already in the state table");
    }
    machine.SetState(BattleState::PlayerTurn);
    EXPECT_EQ(calls, Calls{"Player.start"});

    EXPECT_THROW(machine.Add(BattleState::Win, std::unique_ptr<StateBehaviour>()),
                 std::logic_error);
}

TEST_F(StateMachineTest, SwitchingToAMissingStateThrowsAfterTheOldOneCompleted) {
    machine.SetState(BattleState::PlayerTurn);
    try {
        machine.SetState(BattleState::Lose);
        FAIL() << "a missing key was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "state BattleState.Lose was never added to the state table");
    }
    EXPECT_EQ(calls, (Calls{"Player.start", "Player.complete"}));

    // The completed state is no longer current: it is neither updated nor completed again.
    machine.Update();
    EXPECT_EQ(machine.GetState(), BattleState::PlayerTurn);
    machine.SetState(BattleState::EnemyTurn);
    EXPECT_EQ(calls, (Calls{"Player.start", "Player.complete", "Enemy.start"}));
}

TEST(StateMachine, LogLinesNameTheStateOrGiveItsNumber) {
    engine::LogCapture log;

    StateMachine<VisitorStateType> visitor;
    visitor.Add(VisitorStateType::Walk, nullptr, nullptr, nullptr);
    visitor.SetState(VisitorStateType::Walk);
    visitor.SetState(VisitorStateType::Walk);

    StateMachine<Unnamed> unnamed;
    unnamed.SetState(Unnamed::Zero);

    FSMforSomething something;
    something.initFSM();  // does nothing
    something.SetState(SomethingState::Wait);

    EXPECT_EQ(log.count("Same state:Walk"), 1);
    EXPECT_EQ(log.count("Same state:0"), 1);
    EXPECT_EQ(log.count("Same state:Wait"), 1);
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(StateMachine<Unnamed>::nameOf(Unnamed::Seven), "7");
    EXPECT_EQ(StateMachine<VisitorStateType>::nameOf(static_cast<VisitorStateType>(5)), "5");
}

TEST(StateMachine, ABehaviourWithNoActionsRunsWithoutEffect) {
    StateMachine<Unnamed>::DefaultStateBehaviour empty(nullptr, nullptr, nullptr);
    empty.Start();
    empty.Update();
    empty.Complete();

    StateMachine<Unnamed> machine;
    machine.Add(Unnamed::One, nullptr, nullptr, nullptr);
    machine.Add(Unnamed::Seven, nullptr, nullptr, nullptr);
    machine.SetState(Unnamed::One);
    machine.Update();
    machine.SetState(Unnamed::Seven);
    EXPECT_EQ(machine.GetState(), Unnamed::Seven);
}

// A hand-written behaviour: the machine owns it and lets it go on Clear.
class CountingBehaviour : public StateBehaviour {
public:
    CountingBehaviour(int& updates, bool& destroyed) : updates_(updates), destroyed_(destroyed) {}
    ~CountingBehaviour() override { destroyed_ = true; }
    void Start() override {}
    void Update() override { ++updates_; }
    void Complete() override {}

private:
    int& updates_;
    bool& destroyed_;
};

TEST(StateMachine, OwnsTheBehavioursItIsGiven) {
    int updates = 0;
    bool destroyed = false;
    StateMachine<VisitorStateType> machine;
    machine.Add(VisitorStateType::Walk, std::make_unique<CountingBehaviour>(updates, destroyed));
    machine.SetState(VisitorStateType::Walk);
    machine.Update();
    machine.Update();
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(destroyed);

    machine.Clear();
    EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace lumenhall
