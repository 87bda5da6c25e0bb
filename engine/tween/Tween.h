#pragma once
// A handle to one running tween (or sequence). Handles are cheap to copy and
// safe to keep: once the tween has finished, been killed or lost its target,
// every call on the handle does nothing and isActive() is false.
//
// Settings chain: tweens.to(get, set, 1.0f, 0.4f).setEase(Ease::InCubic).onComplete(done);
// Timing settings (delay, loops) are for before the tween starts playing.

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

class Transform;
class TweenNode;

enum class LoopType {
    Restart,  // every loop plays from the start again
    Yoyo,     // loops alternate forward and backward
};

class Tween {
public:
    // An inert handle.
    Tween() = default;

    Tween& setEase(Ease curve);
    // Waits this long before starting; start values are read when the wait ends.
    // Inside a sequence the delay moves the tween later on the sequence's timeline.
    Tween& setDelay(float seconds);
    // `count` passes in all; -1 loops without end (not allowed inside a sequence).
    Tween& setLoops(int count, LoopType type = LoopType::Restart);
    // Runs once, when the last loop ends or complete() is called; never on kill().
    // Replaces an earlier completion.
    Tween& onComplete(std::function<void()> callback);
    // Ties the tween to an engine object: killTarget(&target) finds it, and the
    // tween stops silently once the target's object is destroyed. Transforms
    // live and die with their object.
    Tween& setTarget(const Transform& target);
    template <class T>  // an Object or a Component
    Tween& setTarget(const T& target) {
        return setTargetKey(&target, target.lifetime().watch());
    }
    // Runs on unscaled frame time (keeps moving while the time scale is 0).
    Tween& setUnscaled(bool unscaled = true);

    // Jumps to the end values and fires the completion (see TweenManager.h for
    // loops and sequences). A tween inside a sequence is controlled through its
    // sequence: these calls do nothing on it.
    void complete();
    // Stops where it is; no completion runs.
    void kill();
    void pause();
    void play();

    // Running or waiting out its delay, not yet finished, killed or orphaned.
    // A tween inside a sequence is active while its sequence is.
    bool isActive() const;
    bool isPlaying() const;
    // Seconds of one pass, and of all loops (infinity when endless).
    float duration() const;
    float totalDuration() const;

protected:
    friend class TweenManager;
    friend class Sequence;

    explicit Tween(const std::shared_ptr<TweenNode>& node) : node_(node) {}
    Tween& setTargetKey(const void* key, std::weak_ptr<const char> life);
    // The node if it is still worth talking to.
    std::shared_ptr<TweenNode> liveNode() const;

    std::weak_ptr<TweenNode> node_;
};

}  // namespace engine
