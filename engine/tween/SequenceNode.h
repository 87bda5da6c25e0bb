#pragma once
// A timeline of tweens and callbacks. Each child sits at a start time; playing
// the sequence to a point shows every child at that point. When a frame jumps
// across several starts and ends, the sequence stops at each of them in turn,
// so callbacks fire in timeline order and a tween that starts after a callback
// reads its start value after that callback ran.

#include <memory>
#include <vector>

#include "engine/tween/TweenNode.h"

namespace engine {

class SequenceNode : public TweenNode {
public:
    // A sequence keeps real time by default: its waits and steps land where
    // they were put. A curve set on it bends the whole timeline.
    SequenceNode() { curve = Ease::Linear; }
    ~SequenceNode() override;

    bool targetsAlive() const override;

    // Puts `child` at `at` seconds (its own delay moves it later). Throws
    // std::logic_error for a child that cannot go in: one that started playing,
    // sits in another sequence, loops without end, or contains this sequence;
    // and once this sequence has started playing or sits in another itself.
    void place(double at, const std::shared_ptr<TweenNode>& child);
    // A wait: the sequence lasts at least until `end`.
    void extendTo(double end);
    double lastPlaced() const { return lastPlaced_; }
    void setLastPlaced(double at) { lastPlaced_ = at; }

protected:
    void begin() override;
    void render(double t, bool before) override;

private:
    static constexpr double kBeforeStart = -1;  // earlier than any child's start

    void checkOpen() const;
    // The timeline position of local time `local` in loop `loop`, curve applied.
    double timelineAt(int loop, double local) const;
    void moveTo(double x);
    void showChildrenAt(double x, bool forward);

    // A step as its sequence sees it while playing: where it sits and how long it lasts (both
    // fixed once the sequence starts) and where it rests, if at an end.
    struct Step {
        double start;
        double total;
        Rest rest;
    };

    std::vector<std::shared_ptr<TweenNode>> children_;  // by start, then in the order placed
    std::vector<Step> steps_;                           // one per child, filled by begin()
    std::vector<double> events_;                        // every child's start and end, sorted
    double lastPlaced_ = 0;
    double cursor_ = kBeforeStart;  // timeline position the children show
    std::size_t nextEvent_ = 0;     // index in events_ of the first event after cursor_
    double lastT_ = -1;             // local time of the last render; -1 before any
    // The loop lastT_ fell in, and the loop count it was split by (a count changed since, as
    // finishing an endless sequence does, splits lastT_ again).
    int lastLoop_ = 0;
    int lastLoops_ = 0;
};

}  // namespace engine
