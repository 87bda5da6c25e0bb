/*
 * Runs a small state machine over clips. Each update() goes to advance(), which either takes one
 * transition or moves time_ on, pushes the clip events passed, handles the clip's end and writes
 * the pose. A state change goes through enter(), which resets the per-state fields, and is
 * followed by applyPose() so the new state shows at once. Triggers only wait in a list until
 * takeTransition() uses them.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/Time.h"

namespace engine {

void Animator::addState(AnimatorState state) {
    // A default chosen before the first state is added is kept.
    if (defaultState.empty()) defaultState = state.name;
    states_.push_back(std::move(state));
}

void Animator::addTransition(std::string from, std::string trigger, std::string to) {
    transitions_.push_back({std::move(from), std::move(trigger), std::move(to)});
}

void Animator::setTrigger(std::string_view trigger) {
    // Setting a trigger twice before it is used counts once.
    if (!isTriggerSet(trigger)) triggers_.emplace_back(trigger);
}

void Animator::resetTrigger(std::string_view trigger) {
    // The copy keeps the name intact while erase shifts elements, should the view point into
    // triggers_ itself.
    std::erase(triggers_, std::string(trigger));
}

bool Animator::isTriggerSet(std::string_view trigger) const {
    return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

bool Animator::hasState(std::string_view name) const {
    return find(name) != nullptr;
}

// With duplicate names the first added wins. The pointer holds only until the next addState(),
// which may move the states.
const AnimatorState* Animator::find(std::string_view name) const {
    for (const AnimatorState& s : states_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = playingState();
    if (!s || !s->clip || s->clip->length <= 0) return 0;
    return time_ / s->clip->length;
}

const AnimatorState* Animator::playingState() const {
    // Every state entered came from find(), which gives the first of its name; states are only
    // ever added after it, so the index still names what find(current_) would give.
    return begun_ ? &states_[enteredIndex_] : find(current_);
}

// `state` must be an element of states_, since its index comes from its address.
void Animator::enter(const AnimatorState& state, float seconds) {
    enteredIndex_ = static_cast<std::size_t>(&state - states_.data());
    current_ = state.name;
    time_ = seconds;
    endReported_ = false;
    begun_ = true;
}

void Animator::play(std::string_view state, float normalizedTime) {
    const AnimatorState* s = find(state);
    if (!s) {
        Log::error("Animator on " + object().name() + ": no state \"" + std::string(state) + "\"");
        return;
    }
    // Normalised 0.25 of a 2 s clip starts at 0.5 s. An unknown name has returned above, leaving
    // the current state as it was.
    enter(*s, s->clip ? normalizedTime * s->clip->length : 0);
    playing_ = true;
    applyPose();
}

void Animator::sample(std::string_view state, float normalizedTime) {
    const AnimatorState* s = find(state);
    if (!s) {
        Log::error("Animator on " + object().name() + ": no state \"" + std::string(state) + "\"");
        return;
    }
    enter(*s, s->clip ? normalizedTime * s->clip->length : 0);
    // With this off, advance() returns at once, so triggers stay pending as well. begun_ is now
    // set, so a sample taken before start() is not replaced by the default state.
    playing_ = false;
    applyPose();
}

void Animator::start() {
    if (begun_) return;
    if (const AnimatorState* s = find(defaultState)) {
        enter(*s, 0);
        playing_ = true;
        applyPose();
    }
}

void Animator::update() {
    advance(timeOf(runtime()).deltaTime);
}

bool Animator::takeTransition() {
    if (triggers_.empty()) return false;  // every transition waits for a trigger
    // Own state's transitions first, then those from any state, each in the order added.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Transition& t : transitions_) {
            bool from = pass == 0 ? t.from == current_ : t.from.empty();
            if (!from || !isTriggerSet(t.trigger)) continue;
            const AnimatorState* to = find(t.to);
            // A transition to an unknown state is passed over and its trigger stays set for
            // others.
            if (!to) continue;
            resetTrigger(t.trigger);
            enter(*to, 0);
            applyPose();
            return true;
        }
    }
    return false;
}

void Animator::advance(float dt) {
    if (!playing_) return;
    // The step is spent on the change: dt is not added, so the new state is first shown at its
    // time 0.
    if (takeTransition()) return;
    const AnimatorState* s = playingState();
    // A state without a clip has no end; it is left by a trigger or by an explicit play() or
    // sample().
    if (!s || !s->clip) return;
    const AnimationClip& clip = *s->clip;
    float before = time_;
    time_ += dt * speed * s->speed;
    // Clip events passed this step (within each loop for a looping clip).
    if (!clip.events.empty() && clip.length > 0 && time_ > before) {
        // Starts at the loop that holds `before`. With length 2, an event at 0.5 and a step from
        // 1.9 to 2.6, the loops at 0 and 2 are checked and the event is pushed for 2.5.
        for (float loopStart = std::floor(before / clip.length) * clip.length; loopStart < time_;
             loopStart += clip.length) {
            for (const AnimationEvent& e : clip.events) {
                float at = loopStart + e.time;
                // Open at the start and closed at the end, so an event landing exactly on a step's
                // end is not pushed again by the next step.
                if (at > before && at <= time_) onAnimationEvent.push(e.name);
            }
            if (!clip.loop) break;
        }
    }
    std::string name = s->name;
    if (clip.loop) {
        if (clip.length > 0) {
            // time_ is not wrapped, so whole loops can be counted: a step from 1.5 to 6.5 in a 2 s
            // clip goes from 0 to 3 and pushes the end three times.
            int loopsBefore = static_cast<int>(std::floor(before / clip.length));
            int loopsNow = static_cast<int>(std::floor(time_ / clip.length));
            applyPose();
            for (int i = loopsBefore; i < loopsNow; ++i) onStateEnded.push(name);
        }
        return;
    }
    if (time_ >= clip.length) {
        // The overshoot is dropped, and a next state begins at 0. playing_ stays true, so a held
        // last frame can still be left by a trigger.
        time_ = clip.length;
        applyPose();
        // While held, time_ stays at the length and every later step comes through here; the flag
        // keeps the end from being pushed again.
        if (!endReported_) {
            endReported_ = true;
            std::string next = s->next;
            onStateEnded.push(name);
            // If another state was entered during the push, that choice stands and `next` is
            // dropped.
            if (!next.empty() && current_ == name) {
                if (const AnimatorState* n = find(next)) {
                    enter(*n, 0);
                    applyPose();
                }
            }
        }
        return;
    }
    applyPose();
}

void Animator::applyPose() {
    const AnimatorState* s = playingState();
    if (!s || !s->clip) return;
    float t = time_;
    // 5 s into a looping 2 s clip shows 1 s. The length check keeps fmod from giving NaN.
    if (s->clip->loop && s->clip->length > 0) t = std::fmod(time_, s->clip->length);
    s->clip->apply(object(), t, targets_);
}

}  // namespace engine
