#include "engine/tween/SequenceNode.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

SequenceNode::~SequenceNode() {
    // A child handle locked at this moment must not see an orphan as a free tween.
    for (auto& child : children_) child->kill();
}

bool SequenceNode::targetsAlive() const {
    if (!ownTargetAlive()) return false;
    if (!targetBelow_) return true;  // asked every frame; most sequences tween untargeted values
    return std::all_of(children_.begin(), children_.end(),
                       [](const auto& child) { return child->targetsAlive(); });
}

void SequenceNode::checkOpen() const {
    if (begun())
        throw std::logic_error("Sequence: add every step before the sequence starts playing");
    if (isNested())
        throw std::logic_error("Sequence: fill a sequence before putting it inside another");
}

void SequenceNode::place(double at, const std::shared_ptr<TweenNode>& child) {
    checkOpen();
    if (child->begun() || child->finished())
        throw std::logic_error("Sequence: a tween that already played cannot become a step");
    if (child->isNested()) throw std::logic_error("Sequence: this tween is already in a sequence");
    if (child->loops < 0)
        throw std::logic_error("Sequence: an endless tween would never let the sequence end");
    if (&root() == child.get())
        throw std::logic_error("Sequence: a sequence cannot contain itself");

    child->startInParent = std::max(0.0, at) + child->delay;
    child->delay = 0;
    child->setParent(shared_from_this());
    // This sequence is not inside another yet (checked above), so only it learns of the target.
    if (child->hasTargetWithin()) targetBelow_ = true;
    auto after = std::upper_bound(children_.begin(), children_.end(), child->startInParent,
                                  [](double start, const std::shared_ptr<TweenNode>& placed) {
                                      return start < placed->startInParent;
                                  });
    children_.insert(after, child);
    loopDuration_ = std::max(loopDuration_, child->startInParent + child->totalDuration());
    lastPlaced_ = std::max(0.0, at);
}

void SequenceNode::extendTo(double end) {
    checkOpen();
    loopDuration_ = std::max(loopDuration_, end);
}

void SequenceNode::begin() {
    steps_.reserve(children_.size());
    for (const auto& child : children_) {
        events_.push_back(child->startInParent);
        events_.push_back(child->startInParent + child->totalDuration());
        steps_.push_back({child->startInParent, child->totalDuration(), child->rest()});
    }
    std::sort(events_.begin(), events_.end());
    events_.erase(std::unique(events_.begin(), events_.end()), events_.end());
}

void SequenceNode::render(double t, bool before) {
    if (before) {
        moveTo(kBeforeStart);
        lastT_ = -1;
        return;
    }
    const int splitBy = loops;
    Split to = split(t);
    if (lastT_ >= 0 && t < lastT_) {
        // Played backward by an outer sequence: go straight there.
        moveTo(timelineAt(to.loop, to.local));
    } else {
        // Forward, through the end of every loop passed on the way.
        int first = lastT_ < 0 ? 0 : lastLoop_;
        if (lastT_ >= 0 && lastLoops_ != loops) first = split(lastT_).loop;
        for (int loop = first; loop <= to.loop && !stopped(); ++loop) {
            if (loop > first && loopType == LoopType::Restart) moveTo(kBeforeStart);
            moveTo(timelineAt(loop, loop == to.loop ? to.local : loopDuration_));
        }
    }
    lastT_ = t;
    lastLoop_ = to.loop;
    lastLoops_ = splitBy;
}

double SequenceNode::timelineAt(int loop, double local) const {
    if (loopDuration_ <= 0) return 0;
    double p = playsBackward(loop) ? loopDuration_ - local : local;
    if (curve == Ease::Linear) return p;  // exact: no round trip through float
    return loopDuration_ * engine::ease(curve, static_cast<float>(p / loopDuration_));
}

void SequenceNode::moveTo(double x) {
    const double from = cursor_;
    if (x == from) return;
    const bool forward = x > from;
    const std::size_t count = events_.size();
    if (forward) {
        // From the first event after `from`, kept from the last move rather than searched for.
        std::size_t i = nextEvent_;
        for (; i < count && events_[i] < x && !stopped(); ++i) showChildrenAt(events_[i], true);
        showChildrenAt(x, forward);
        cursor_ = x;
        while (i < count && events_[i] <= x) ++i;  // i never passed an event at or after x
        nextEvent_ = i;
        return;
    }
    auto end = std::lower_bound(events_.begin(), events_.end(), from);
    for (auto it = std::make_reverse_iterator(end);
         it != events_.rend() && *it > x && !stopped(); ++it) {
        showChildrenAt(*it, false);
    }
    showChildrenAt(x, forward);
    cursor_ = x;
    nextEvent_ = static_cast<std::size_t>(std::upper_bound(events_.begin(), events_.end(), x) -
                                          events_.begin());
}

void SequenceNode::showChildrenAt(double x, bool forward) {
    // Forward in start order, so a step that ends here finishes before the next
    // one begins; backward in reverse, so earlier steps are put back last.
    // Only this sequence seeks its steps, so the rest kept for each is what the step itself
    // would say: one resting before its start while x is still before it, or at its end while
    // x is at or past it, shows there already (see showsAlready) and is passed over.
    if (stopped()) return;
    const std::size_t count = children_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = forward ? i : count - 1 - i;
        Step& step = steps_[at];
        const double t = x - step.start;
        if (step.rest == Rest::Before && t < 0) continue;
        if (step.rest == Rest::After && t >= 0 && t >= step.total - kTimeSlack) continue;
        TweenNode& child = *children_[at];
        if (child.showsAlready(t)) {
            step.rest = child.rest();
            continue;
        }
        child.seek(t);
        step.rest = child.rest();
        // Only a step that is seeked runs code that could kill the sequence.
        if (stopped()) return;
    }
}

}  // namespace engine
