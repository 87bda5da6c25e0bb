/*
 * Translates chained calls into steps on a SequenceNode's timeline. append() and its kin place at
 * the current end, join() at the start of the last placement and insert() at a given time. Each
 * call looks the node up again, so a chain on an empty or finished handle quietly does nothing.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/SequenceNode.h"

namespace engine {

Sequence::Sequence(const std::shared_ptr<SequenceNode>& node) : Tween(node) {}

std::shared_ptr<SequenceNode> Sequence::liveSequence() const {
    // Only TweenManager::sequence() makes non-empty Sequence handles.
    return std::static_pointer_cast<SequenceNode>(liveNode());
}

Sequence& Sequence::place(double at, const Tween& step) {
    auto sequence = liveSequence();
    auto child = step.liveNode();
    // A step that has already finished or vanished is dropped and the chain goes on.
    if (sequence && child) sequence->place(at, child);
    return *this;
}

Sequence& Sequence::append(const Tween& step) {
    auto sequence = liveSequence();
    return place(sequence ? sequence->loopDuration() : 0, step);
}

Sequence& Sequence::join(const Tween& step) {
    auto sequence = liveSequence();
    return place(sequence ? sequence->lastPlaced() : 0, step);
}

Sequence& Sequence::insert(float atSeconds, const Tween& step) {
    return place(atSeconds, step);
}

Sequence& Sequence::appendInterval(float seconds) {
    if (auto sequence = liveSequence()) {
        double at = sequence->loopDuration();
        sequence->extendTo(at + (seconds > 0 ? seconds : 0));
        // extendTo() leaves the last placement alone, so it is set here: with the end at 2, a wait
        // of 3 moves the end to 5 and a following join() starts at 2.
        sequence->setLastPlaced(at);
    }
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
    auto sequence = liveSequence();
    return placeCallback(sequence ? sequence->loopDuration() : 0, std::move(callback));
}

Sequence& Sequence::insertCallback(float atSeconds, std::function<void()> callback) {
    return placeCallback(atSeconds, std::move(callback));
}

Sequence& Sequence::placeCallback(double at, std::function<void()> callback) {
    if (auto sequence = liveSequence()) {
        // A step of no length whose completion is the callback.
        auto step = std::make_shared<ValueNode>(0.0f, nullptr, nullptr);
        step->onComplete = std::move(callback);
        sequence->place(at, step);
    }
    return *this;
}

}  // namespace engine
