#pragma once
// The behaviour of one state of a StateMachine: what happens when the state
// becomes current, on each step while it is current, and when it is left.

namespace lumenhall {

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    StateBehaviour(const StateBehaviour&) = delete;
    StateBehaviour& operator=(const StateBehaviour&) = delete;

    // The state has just become current.
    virtual void Start() = 0;
    // One step of the current state, once per frame of the machine's owner.
    virtual void Update() = 0;
    // The state is being left.
    virtual void Complete() = 0;

protected:
    StateBehaviour() = default;
};

}  // namespace lumenhall
