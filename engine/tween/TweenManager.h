#pragma once
// Every running tween of the runtime (Runtime::tweens()). The frame's tween
// phase, after tasks and before late hooks, advances them all by the scaled
// frame time (unscaled for tweens marked so) and fires their completions.
//
// Timing. A tween counts time from the frame it is made in, as timers do:
// made during frame N it shows its start value in frame N's tween phase, and a
// 1-second tween lands on its end value in the frame whose clock is one second
// later (frame N + 30 at 30 frames per second). Start values are read when the
// tween starts, after its delay, so code may still place an object after
// building a tween for it. A tween made while the tween phase runs (in a
// completion) is first shown in the next frame, one frame along, so a chain of
// tweens keeps time.
//
// Control.
// - complete(): jumps to the end of the last loop and fires, in timeline
//   order, every callback and completion still ahead: the steps of a sequence
//   end at their end values, then the sequence's own completion runs. An
//   endless tween ends with the loop in progress (a restart loop at its end
//   values, a back-and-forth loop at whichever end that pass was heading to).
// - kill(): stops where it is; nothing fires.
// - A tween whose target's object has been destroyed stops silently, without
//   touching it; so does a sequence when the target of any of its steps is gone.
// Completions may start, complete and kill other tweens, or their own.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;
class TweenNode;

class TweenManager {
public:
    explicit TweenManager(const Time& time) : time_(time) {}
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // A value from its reading when the tween starts to `end`.
    Tween to(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    Tween to(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
    Tween to(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
    Tween to(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
    // A value from `from` to `end`: nothing is read.
    Tween fromTo(std::function<void(float)> set, float from, float end, float duration);
    Tween fromTo(std::function<void(Vec2)> set, Vec2 from, Vec2 end, float duration);
    Tween fromTo(std::function<void(Vec3)> set, Vec3 from, Vec3 end, float duration);
    Tween fromTo(std::function<void(Color)> set, Color from, Color end, float duration);
    // The opacity of a colour only: its red, green and blue are read at every
    // step, so changes made to them meanwhile stay.
    Tween fade(std::function<Color()> get, std::function<void(Color)> set, float endAlpha,
               float duration);

    // Transforms. Each tween targets the transform (killTarget(&transform) finds
    // it) and stops when the transform's object is destroyed.
    Tween move(Transform& transform, Vec3 end, float duration);  // world position
    Tween localMove(Transform& transform, Vec3 end, float duration);
    Tween scale(Transform& transform, Vec3 end, float duration);  // local scale
    Tween scale(Transform& transform, float end, float duration);
    // To the orientation of Euler angles `endDegrees`, the shortest way round.
    Tween rotate(Transform& transform, Vec3 endDegrees, float duration);  // world
    Tween localRotate(Transform& transform, Vec3 endDegrees, float duration);
    // Springs the local scale out by `punch` and back to where it was: `vibrato`
    // swings dying away, each back-swing `elasticity` (0..1) as far as the swing
    // out. Linear in time unless given a curve.
    Tween punchScale(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                     float elasticity = 1);
    // Moves the local position to `end` in `jumps` hops, each peaking `height`
    // above the straight path (local y).
    Tween localJump(Transform& transform, Vec3 end, float height, int jumps, float duration);

    Sequence sequence();

    // Stops every tween and sequence whose own target is `target` (the address
    // passed to setTarget, e.g. &transform); with `complete`, each jumps to its
    // end and fires its completion instead. Steps inside sequences are left to
    // their sequence. Returns how many were stopped.
    int killTarget(const void* target, bool complete = false);

    // Tweens and sequences playing on their own (steps of sequences not counted).
    std::size_t activeCount() const;

    // The tween phase of the frame.
    void update();

private:
    Tween track(const std::shared_ptr<TweenNode>& node);
    void joinAdded();

    const Time& time_;
    std::vector<std::shared_ptr<TweenNode>> active_;  // walked by update(); only it removes
    std::vector<std::shared_ptr<TweenNode>> added_;   // made since; joined at the next update
};

}  // namespace engine
