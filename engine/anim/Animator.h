#pragma once
// Plays named states, each a clip, and moves between them on triggers. A
// trigger stays set until a transition out of the current state (or from any
// state) uses it. A state whose clip does not loop ends at its last frame; it
// then goes to its `next` state when one is named, else it holds. Entering a
// state cuts to it (no cross-fade).
//
// sample(state, t) shows a state at normalised time t (0..1) without playing,
// for looks driven by something else (a list cell's place in its list).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/reactive/EventStream.h"

namespace engine {

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be empty: a state that shows nothing
    float speed = 1;
    std::string next;  // entered when a non-looping clip ends; "" holds the last frame
};

class Animator : public Component {
public:
    void addState(AnimatorState state);
    // "" as `from` means any state. Checked in the order added, own state first.
    void addTransition(std::string from, std::string trigger, std::string to);
    // Entered when the component first runs; default: the first state added.
    std::string defaultState;

    void setTrigger(std::string_view trigger);
    void resetTrigger(std::string_view trigger);
    bool isTriggerSet(std::string_view trigger) const;

    // Starts `state` at normalised time t (and plays on). Unknown names are logged.
    void play(std::string_view state, float normalizedTime = 0);
    // Shows `state` at normalised time t and stops there.
    void sample(std::string_view state, float normalizedTime);
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    float speed = 1;  // multiplies every state's speed; 0 freezes

    const std::string& currentState() const { return current_; }
    // Seconds into the current state divided by its clip length (0 without a
    // clip); grows past 1 for a looping state (the loop count is the integer part).
    float normalizedTime() const;
    bool hasState(std::string_view name) const;

    // Pushed with a state's name when its clip reaches its end (every loop, for
    // a looping clip).
    EventStream<std::string> onStateEnded;
    // Pushed with the name of each clip event passed.
    EventStream<std::string> onAnimationEvent;

    // Advances by dt seconds (the per-frame hook calls it with the frame time).
    void advance(float dt);

protected:
    void start() override;
    void update() override;

private:
    struct Transition {
        std::string from, trigger, to;
    };
    const AnimatorState* find(std::string_view name) const;
    // find(current_), without the walk through the names.
    const AnimatorState* playingState() const;
    void enter(const AnimatorState& state, float seconds);
    bool takeTransition();
    void applyPose();

    std::vector<AnimatorState> states_;
    AnimationClip::Targets targets_;  // of the clip last shown
    std::vector<Transition> transitions_;
    std::vector<std::string> triggers_;
    std::string current_;
    float time_ = 0;                // seconds into the current state
    std::size_t enteredIndex_ = 0;  // in states_, of the state last entered (once begun_)
    bool playing_ = false;
    bool begun_ = false;        // a state was entered (start() leaves it alone)
    bool endReported_ = false;  // the current non-looping state's end was pushed
};

}  // namespace engine
