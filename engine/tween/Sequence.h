#pragma once
// A handle to a sequence: tweens and callbacks laid out on one timeline that
// plays, loops, completes and dies as one. Build it in one go, before the
// frame's tween phase starts it:
//
//   tweens.sequence()
//       .append(tweens.scale(bg, 1.0f, 0.1f))
//       .join(tweens.to(getAlpha, setAlpha, 1.0f, 0.2f))  // same start as the scale
//       .appendInterval(3.0f)                              // after the longer of the two
//       .appendCallback(hide);
//
// Its steps are driven by the sequence: their own handles can still set a
// curve or a completion before it starts, but complete() and kill() go to the
// sequence. A sequence is a Tween, so sequences nest.

#include <functional>
#include <memory>

#include "engine/tween/Tween.h"

namespace engine {

class SequenceNode;

class Sequence : public Tween {
public:
    // An inert handle.
    Sequence() = default;

    // At the end of everything placed so far (intervals included).
    Sequence& append(const Tween& step);
    // At the start of the last step, callback or interval placed.
    Sequence& join(const Tween& step);
    // At `atSeconds` from the sequence's start; the sequence grows to hold it.
    Sequence& insert(float atSeconds, const Tween& step);
    // A wait at the end.
    Sequence& appendInterval(float seconds);
    // Called when the playhead reaches that point moving forward (each loop).
    Sequence& appendCallback(std::function<void()> callback);
    Sequence& insertCallback(float atSeconds, std::function<void()> callback);

    // The settings of Tween, returning the sequence so chains go on. A sequence
    // plays its timeline linearly unless given a curve.
    Sequence& setEase(Ease curve) {
        Tween::setEase(curve);
        return *this;
    }
    Sequence& setDelay(float seconds) {
        Tween::setDelay(seconds);
        return *this;
    }
    Sequence& setLoops(int count, LoopType type = LoopType::Restart) {
        Tween::setLoops(count, type);
        return *this;
    }
    Sequence& onComplete(std::function<void()> callback) {
        Tween::onComplete(std::move(callback));
        return *this;
    }
    Sequence& setTarget(const Transform& target) {
        Tween::setTarget(target);
        return *this;
    }
    template <class T>
    Sequence& setTarget(const T& target) {
        Tween::setTarget(target);
        return *this;
    }
    Sequence& setUnscaled(bool unscaled = true) {
        Tween::setUnscaled(unscaled);
        return *this;
    }

private:
    friend class TweenManager;

    explicit Sequence(const std::shared_ptr<SequenceNode>& node);
    std::shared_ptr<SequenceNode> liveSequence() const;
    Sequence& place(double at, const Tween& step);
    Sequence& placeCallback(double at, std::function<void()> callback);
};

}  // namespace engine
