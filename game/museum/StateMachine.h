#pragma once
// A finite-state machine whose states are the values of an enumeration. Each
// state has a behaviour with three hooks (start, update, complete); exactly one
// state runs at a time. The owner adds the states, switches with SetState and
// calls Update once per frame. Plain logic: no scene object, no timers.
//
//   machine.Add(VisitorStateType::Walk, [&] { startWalk(); }, [&] { walk(); }, nullptr);
//   machine.SetState(VisitorStateType::Walk);
//
// Adding a state twice and switching to a state never added are programming
// errors and throw std::logic_error. Log lines and error messages name the
// states by the names listed in EnumNames where the enumeration has them, and
// by number otherwise; list the names next to the enumeration, before any
// machine of it is used.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "game/economy/EnumNames.h"
#include "game/museum/StateBehaviour.h"

namespace lumenhall {

template <class T>
requires std::is_enum_v<T>
class StateMachine {
public:
    using Action = std::function<void()>;

    // A behaviour made of three actions. An absent action (an empty function)
    // does nothing, so the hooks never need to check.
    class DefaultStateBehaviour : public StateBehaviour {
    public:
        DefaultStateBehaviour(Action start, Action update, Action complete)
            : startAct(orNothing(std::move(start))),
              updateAct(orNothing(std::move(update))),
              completeAct(orNothing(std::move(complete))) {}

        void Start() override { startAct(); }
        void Update() override { updateAct(); }
        void Complete() override { completeAct(); }

        Action startAct;
        Action updateAct;
        Action completeAct;

    private:
        // One do-nothing function per enumeration type, shared by all its behaviours.
        static void doNothing() {}
        static Action orNothing(Action act) { return act ? std::move(act) : Action(&doNothing); }
    };

    T crntState{};  // the zero value until the first switch
    // The machine owns the behaviours of its states.
    std::map<T, std::unique_ptr<StateBehaviour>> stateTable;
    StateBehaviour* crntSB = nullptr;  // points into stateTable; none before the first switch

    void Add(T key, Action start, Action update, Action complete) {
        Add(key, std::make_unique<DefaultStateBehaviour>(std::move(start), std::move(update),
                                                         std::move(complete)));
    }

    void Add(T key, std::unique_ptr<StateBehaviour> stateBehaviour) {
        if (!stateBehaviour)
            throw std::logic_error(describe(key) + " is added without a behaviour");
        if (stateTable.contains(key)) {
            throw std::logic_error(describe(key) + " is already in the state table");
        }
        stateTable.emplace(key, std::move(stateBehaviour));
    }

    // Switching to the current key only logs "Same state:<name>": the state is not restarted.
    // The comparison is with crntState alone, so after Clear() the kept key is refused too.
    void SetState(T key) {
        if (key == crntState) {
            engine::Log::info("Same state:" + nameOf(key));
            return;
        }
        // The state being left stops being current before its Complete runs: if the new key
        // turns out to be missing, the machine does not go on updating a completed state.
        if (StateBehaviour* leaving = std::exchange(crntSB, nullptr)) leaving->Complete();
        auto found = stateTable.find(key);
        if (found == stateTable.end()) {
            throw std::logic_error(describe(key) + " was never added to the state table");
        }
        crntSB = found->second.get();
        crntState = key;
        crntSB->Start();
    }

    T GetState() const { return crntState; }

    void Update() {
        if (crntSB) crntSB->Update();
    }

    // Forgets every state and the current behaviour without completing it; crntState stays.
    void Clear() {
        crntSB = nullptr;
        stateTable.clear();
    }

    // The declared name of key where its enumeration lists names, otherwise its number.
    static std::string nameOf(T key) {
        if constexpr (requires { EnumNames<T>::values; }) {
            for (const auto& [name, value] : EnumNames<T>::values) {
                if (value == key) return std::string(name);
            }
        }
        return std::to_string(+static_cast<std::underlying_type_t<T>>(key));
    }

private:
    static std::string describe(T key) {
        return "state " + engine::typeName<T>() + "." + nameOf(key);
    }
};

}  // namespace lumenhall
