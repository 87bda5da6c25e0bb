#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void TweenNode::setTarget(const void* key, std::weak_ptr<const char> life) {
    targetKey_ = key;
    targetLife_ = std::move(life);
    hasTarget_ = true;
    // The sequences holding this node now have a target below them to watch.
    for (TweenNode* node = this; !node->parent_.expired();) {
        node = node->parentNode_;
        node->targetBelow_ = true;
    }
}

const TweenNode& TweenNode::root() const {
    // The walk only looks: asking whether each link still lives is enough, without taking
    // a share of every sequence on the way up.
    const TweenNode* node = this;
    while (!node->parent_.expired()) node = node->parentNode_;
    return *node;
}

TweenNode& TweenNode::root() {
    return const_cast<TweenNode&>(static_cast<const TweenNode&>(*this).root());
}

TweenNode::Split TweenNode::split(double t) const {
    double pass = loopDuration();
    if (pass <= 0) return {0, 0};
    if (loops > 0 && t >= pass * loops) return {loops - 1, pass};
    int loop = static_cast<int>(std::floor(t / pass));
    return {loop, t - loop * pass};
}

void TweenNode::advance(double dt) {
    elapsed_ += dt;
    if (elapsed_ + kTimeSlack < delay) return;
    rendering_ = true;
    seek(elapsed_ - delay < 0 ? 0 : elapsed_ - delay);
    rendering_ = false;
    // complete() called from one of this node's own callbacks waits until the
    // frame's pass over the timeline is over, so the two do not interleave.
    if (finishRequested_ && !finished()) finish();
}

void TweenNode::finish() {
    if (finished()) return;
    if (rendering_) {
        finishRequested_ = true;
        return;
    }
    if (loops < 0) {
        double played = std::max(0.0, elapsed_ - delay);
        double pass = loopDuration();
        loops = pass > 0 ? static_cast<int>(std::floor(played / pass)) + 1 : 1;
    }
    rendering_ = true;
    seek(totalDuration());
    rendering_ = false;
}

void TweenNode::seek(double t) {
    // Shown there already (showsAlready): nothing to do, whatever became of the target.
    const Shown at = shownAt(t);
    if (rendered_ && at.before == wasBefore_ && at.t == position_) return;
    if (!ownTargetAlive() || stopped()) return;
    const double total = totalDuration();
    const bool before = at.before;
    t = at.t;
    if (!begun_) {
        if (before) return;  // never reached: nothing to put back
        begun_ = true;
        begin();
    }
    render(t, before);
    rendered_ = true;
    wasBefore_ = before;
    position_ = t;
    if (before || t < total) {
        completed_ = false;  // a sequence looping back re-arms its children
        return;
    }
    if (completed_) return;
    completed_ = true;
    if (onComplete && !stopped()) {
        auto callback = onComplete;  // it may replace itself through its handle
        callback();
    }
}

void ValueNode::render(double t, bool before) {
    if (!apply_) return;
    float fraction = 1;
    if (before) {
        fraction = 0;
    } else if (loopDuration_ > 0) {
        Split at = split(t);
        fraction = static_cast<float>(at.local / loopDuration_);
        if (playsBackward(at.loop)) fraction = 1 - fraction;
    }
    apply_(engine::ease(curve, fraction));
}

}  // namespace engine
