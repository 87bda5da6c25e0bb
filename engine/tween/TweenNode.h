#pragma once
// One timeline of the tween system: a value tween, a callback or a sequence.
// The manager owns the ones playing on their own; a sequence owns its children.
// Handles only watch nodes, so a finished node can go away at any time.
//
// Time inside a node ("local time") runs from 0 to totalDuration(); a negative
// local time means "before the node starts", which a sequence uses to put a
// child back to its start values when it loops or plays backward.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenNode : public std::enable_shared_from_this<TweenNode> {
public:
    // Frame times are sums of floats: this close to an end counts as the end,
    // so a 1-second tween at 30 frames per second ends on frame 30, not 31.
    static constexpr double kTimeSlack = 1e-6;

    virtual ~TweenNode() = default;

    // Settings.
    Ease curve = kDefaultEase;
    float delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    std::function<void()> onComplete;
    int64_t createdFrame = 0;  // frame it was made in: its clock starts with the next one
    double startInParent = 0;  // where it sits on its sequence's timeline

    // Seconds of one loop; set by the kind of node (a sequence grows as steps go in).
    double loopDuration() const { return loopDuration_; }
    double totalDuration() const {
        const double pass = loopDuration_;
        // A tween of no length has nothing to repeat: it ends as soon as it starts.
        if (pass <= 0) return 0;
        if (loops < 0) return std::numeric_limits<double>::infinity();
        return pass * std::max(loops, 1);
    }

    void setTarget(const void* key, std::weak_ptr<const char> life);
    bool targets(const void* key) const { return key && key == targetKey_; }
    // This node's target and those of everything nested in it still exist.
    virtual bool targetsAlive() const { return ownTargetAlive(); }
    // This node or one nested in it has a target: without one, nothing it plays can go away
    // under it.
    bool hasTargetWithin() const { return hasTarget_ || targetBelow_; }

    // Links.
    bool isNested() const { return !parent_.expired(); }
    void setParent(const std::shared_ptr<TweenNode>& parent) {
        parent_ = parent;
        parentNode_ = parent.get();
    }
    // The outermost sequence holding this node (itself when it plays alone).
    const TweenNode& root() const;
    TweenNode& root();

    // Play state.
    bool begun() const { return begun_; }
    bool paused = false;
    // Done with, as far as the manager is concerned.
    bool finished() const { return killed_ || completed_; }

    // Top-level clock: `dt` seconds of this node's time passed.
    void advance(double dt);
    // Jumps to the end and fires every completion still due. An endless node
    // ends with the loop in progress.
    void finish();
    void kill() { killed_ = true; }
    // Shows the node at local time `t` (negative: before it starts), firing the
    // completion when it reaches its end moving forward.
    void seek(double t);
    // Seeking to `t` would change nothing: the node is shown there already. A sequence asks
    // before it seeks each step, as most steps rest before or after their turn.
    bool showsAlready(double t) const {
        const Shown at = shownAt(t);
        return rendered_ && at.before == wasBefore_ && at.t == position_;
    }
    // Where the node was last shown, when at one of its ends: before it starts, or at the end
    // of its last loop. A sequence keeps this for each step, so a step resting at an end is
    // passed over without a look at the step itself while the playhead stays on that side.
    enum class Rest : std::uint8_t { Moving, Before, After };
    Rest rest() const {
        if (!rendered_) return Rest::Moving;
        if (wasBefore_) return Rest::Before;
        return position_ == totalDuration() ? Rest::After : Rest::Moving;
    }

protected:
    double loopDuration_ = 0;  // seconds of one loop

    struct Split {
        int loop;
        double local;  // 0..loopDuration() within that loop
    };
    Split split(double t) const;
    bool playsBackward(int loop) const { return loopType == LoopType::Yoyo && loop % 2 == 1; }
    // A kill from inside a callback stops the rest of the frame's work too.
    bool stopped() const { return root().killed_; }
    bool ownTargetAlive() const { return !hasTarget_ || !targetLife_.expired(); }
    bool targetBelow_ = false;  // a node nested in this one has a target

    // Reads the start values, the first time the node is reached.
    virtual void begin() {}
    virtual void render(double t, bool before) = 0;

private:
    // Where seek(t) shows the node: before it starts, or at a local time within its length
    // (the end when it is within kTimeSlack of it).
    struct Shown {
        bool before;
        double t;
    };
    Shown shownAt(double t) const {
        if (t < 0) return {true, 0};
        const double total = totalDuration();
        return {false, t >= total - kTimeSlack ? total : t};
    }

    std::weak_ptr<TweenNode> parent_;
    TweenNode* parentNode_ = nullptr;  // the node parent_ watches, read while it lives
    const void* targetKey_ = nullptr;
    std::weak_ptr<const char> targetLife_;
    bool hasTarget_ = false;

    double elapsed_ = 0;  // top level only: seconds since it was made, delay included
    double position_ = 0;
    bool rendered_ = false;
    bool wasBefore_ = false;
    bool begun_ = false;
    bool completed_ = false;
    bool killed_ = false;
    bool rendering_ = false;
    bool finishRequested_ = false;
};

// A tween of one value: `capture` reads the start value when it begins, `apply`
// writes the value at an eased fraction (0 start, 1 end). A callback in a
// sequence is a value node of length 0 with nothing to apply.
class ValueNode : public TweenNode {
public:
    ValueNode(float duration, std::function<void()> capture, std::function<void(float)> apply)
        : capture_(std::move(capture)), apply_(std::move(apply)) {
        loopDuration_ = duration > 0 ? duration : 0;
    }

protected:
    void begin() override {
        if (capture_) capture_();
    }
    void render(double t, bool before) override;

private:
    std::function<void()> capture_;
    std::function<void(float)> apply_;
};

}  // namespace engine
