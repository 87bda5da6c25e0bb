/*
 * Passes calls on a handle to its TweenNode, held weakly so that a handle does not keep a tween
 * alive. Calls that change the tween go through liveNode() and do nothing when it gives null.
 * complete(), kill(), pause() and play() also skip a step inside a sequence, since the sequence
 * drives it. The two duration getters lock the node directly, so they still answer for a finished
 * tween that exists.
 */
#include "engine/tween/Tween.h"

#include <stdexcept>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenNode.h"

namespace engine {
namespace {

// SequenceNode::place() folds the delay and total length into the parent's timeline, so a later
// change to either would leave that timeline out of date.
void requireUnplayed(const TweenNode& node, const char* setting) {
    if (node.begun() || node.isNested())
        throw std::logic_error(std::string("Tween: set ") + setting +
                               " before the tween starts playing or goes into a sequence");
}

}  // namespace

std::shared_ptr<TweenNode> Tween::liveNode() const {
    auto node = node_.lock();
    // Asks the root, so a step that has ended still counts as live while its sequence runs.
    if (!node || node->root().finished()) return nullptr;
    return node;
}

Tween& Tween::setEase(Ease curve) {
    if (auto node = liveNode()) node->curve = curve;
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    if (auto node = liveNode()) {
        requireUnplayed(*node, "the delay");
        node->delay = seconds > 0 ? seconds : 0;
    }
    return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
    if (auto node = liveNode()) {
        requireUnplayed(*node, "the loops");
        // A negative count becomes -1, endless, and 0 becomes one pass; 4 stays 4.
        node->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        node->loopType = type;
    }
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    if (auto node = liveNode()) node->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::setTarget(const Transform& target) {
    return setTargetKey(&target, target.object().lifetime().watch());
}

Tween& Tween::setTargetKey(const void* key, std::weak_ptr<const char> life) {
    if (auto node = liveNode()) node->setTarget(key, std::move(life));
    return *this;
}

Tween& Tween::setUnscaled(bool unscaled) {
    if (auto node = liveNode()) node->unscaled = unscaled;
    return *this;
}

void Tween::complete() {
    auto node = liveNode();
    if (!node || node->isNested()) return;
    if (!node->targetsAlive()) {
        node->kill();  // its target is gone: nothing left to bring to the end
        return;
    }
    node->finish();
}

void Tween::kill() {
    auto node = liveNode();
    if (node && !node->isNested()) node->kill();
}

void Tween::pause() {
    auto node = liveNode();
    if (node && !node->isNested()) node->paused = true;
}

void Tween::play() {
    auto node = liveNode();
    if (node && !node->isNested()) node->paused = false;
}

bool Tween::isActive() const {
    auto node = liveNode();
    return node && node->root().targetsAlive();
}

bool Tween::isPlaying() const {
    // Pausing a sequence sets the flag on the root alone, so a step reports that one.
    return isActive() && !node_.lock()->root().paused;
}

float Tween::duration() const {
    auto node = node_.lock();
    return node ? static_cast<float>(node->loopDuration()) : 0.0f;
}

float Tween::totalDuration() const {
    auto node = node_.lock();
    return node ? static_cast<float>(node->totalDuration()) : 0.0f;
}

}  // namespace engine
