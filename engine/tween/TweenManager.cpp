/*
 * Builds tweens and drives them from update(). Most factories wrap a getter and a setter in a
 * ValueNode: one closure stores the start value, the other writes the blend for a given fraction.
 * track() queues the node in added_; update() moves the queue into active_, advances the nodes and
 * sweeps out the finished ones. Keeping two lists lets callbacks create or kill tweens during the
 * walk without disturbing it.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/tween/SequenceNode.h"
#include "engine/tween/TweenNode.h"

namespace engine {
namespace {

// Blends land exactly on the end value at fraction 1, whatever float rounding
// a + (b - a) would give.
float blend(float a, float b, float e) {
    // Only exactly 1 snaps to the end; a curve that overshoots must pass through, so 1.1 between 0
    // and 10 gives 11.
    return e == 1 ? b : a + (b - a) * e;
}
Vec2 blend(Vec2 a, Vec2 b, float e) {
    return e == 1 ? b : a + (b - a) * e;
}
Vec3 blend(Vec3 a, Vec3 b, float e) {
    return e == 1 ? b : lerp(a, b, e);
}
Color blend(Color a, Color b, float e) {
    return e == 1 ? b : lerp(a, b, e);
}
Quat blend(Quat a, Quat b, float e) {
    return e == 1 ? b : slerp(a, b, e);
}

// The start value sits in shared storage because one closure writes it and the other reads it
// later; separate captured copies would never meet.
template <class T>
std::shared_ptr<TweenNode> valueNode(std::function<T()> get, std::function<void(T)> set, T end,
                                     float duration) {
    auto start = std::make_shared<T>();
    return std::make_shared<ValueNode>(
        duration, [start, get = std::move(get)] { *start = get(); },
        [start, set = std::move(set), end](float e) { set(blend(*start, end, e)); });
}

template <class T>
std::shared_ptr<TweenNode> fromToNode(std::function<void(T)> set, T from, T end, float duration) {
    return std::make_shared<ValueNode>(
        duration, nullptr,
        [set = std::move(set), from, end](float e) { set(blend(from, end, e)); });
}

// Offset of a punch at fraction `e`, as a multiple of the punch: swings out
// first, dies away linearly, and is exactly 0 at the end.
float punchOffset(float e, int vibrato, float elasticity) {
    // Past 1, which an overshooting curve can give, the factor (1 - e) would turn negative and
    // flip the swing.
    if (e >= 1) return 0;
    const int swings = std::max(vibrato, 1);
    float wave = std::sin(2 * kPi * static_cast<float>(swings) * e);
    if (wave < 0) wave *= clamp01(elasticity);
    // With vibrato 2 the first crest is at e = 1/8, where the wave is 1 and (7/8) / (7/8) gives
    // the full punch. The trough at 3/8 with elasticity 0.5 gives -0.5 * (5/8) / (7/8), about
    // -0.36. Having at least one swing keeps the divisor at 0.75 or more.
    const float firstCrest = 1.0f / (4.0f * static_cast<float>(swings));
    return wave * (1 - e) / (1 - firstCrest);  // the first crest reaches the full punch
}

}  // namespace

TweenManager::~TweenManager() = default;

Tween TweenManager::track(const std::shared_ptr<TweenNode>& node) {
    // update() compares this with the current frame to give a new tween a zero first step.
    node->createdFrame = time_.frameCount;
    added_.push_back(node);
    return Tween(node);
}

Tween TweenManager::to(std::function<float()> get, std::function<void(float)> set, float end,
                       float duration) {
    return track(valueNode<float>(std::move(get), std::move(set), end, duration));
}

Tween TweenManager::to(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                       float duration) {
    return track(valueNode<Vec2>(std::move(get), std::move(set), end, duration));
}

Tween TweenManager::to(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                       float duration) {
    return track(valueNode<Vec3>(std::move(get), std::move(set), end, duration));
}

Tween TweenManager::to(std::function<Color()> get, std::function<void(Color)> set, Color end,
                       float duration) {
    return track(valueNode<Color>(std::move(get), std::move(set), end, duration));
}

Tween TweenManager::fromTo(std::function<void(float)> set, float from, float end, float duration) {
    return track(fromToNode<float>(std::move(set), from, end, duration));
}

Tween TweenManager::fromTo(std::function<void(Vec2)> set, Vec2 from, Vec2 end, float duration) {
    return track(fromToNode<Vec2>(std::move(set), from, end, duration));
}

Tween TweenManager::fromTo(std::function<void(Vec3)> set, Vec3 from, Vec3 end, float duration) {
    return track(fromToNode<Vec3>(std::move(set), from, end, duration));
}

Tween TweenManager::fromTo(std::function<void(Color)> set, Color from, Color end, float duration) {
    return track(fromToNode<Color>(std::move(set), from, end, duration));
}

Tween TweenManager::fade(std::function<Color()> get, std::function<void(Color)> set, float endAlpha,
                         float duration) {
    auto start = std::make_shared<float>();
    // Both closures need the getter, so each takes a copy; moving it into one could leave the
    // other empty.
    return track(std::make_shared<ValueNode>(
        duration, [start, get] { *start = get().a; },
        [start, get, set = std::move(set), endAlpha](float e) {
            // Read afresh on each call, so changes other code makes to the colour's other channels
            // during the fade are kept.
            Color now = get();
            now.a = blend(*start, endAlpha, e);
            set(now);
        }));
}

Tween TweenManager::move(Transform& transform, Vec3 end, float duration) {
    // The closures hold a bare pointer, so setTarget() is essential: it lets update() see that the
    // transform is gone and kill the tween before a closure touches it. The other Transform tweens
    // rely on the same.
    Transform* t = &transform;
    return to([t] { return t->position(); }, [t](Vec3 p) { t->setPosition(p); }, end, duration)
        .setTarget(transform);
}

Tween TweenManager::localMove(Transform& transform, Vec3 end, float duration) {
    Transform* t = &transform;
    return to([t] { return t->localPosition(); }, [t](Vec3 p) { t->setLocalPosition(p); }, end,
              duration)
        .setTarget(transform);
}

Tween TweenManager::scale(Transform& transform, Vec3 end, float duration) {
    Transform* t = &transform;
    return to([t] { return t->localScale(); }, [t](Vec3 s) { t->setLocalScale(s); }, end, duration)
        .setTarget(transform);
}

Tween TweenManager::scale(Transform& transform, float end, float duration) {
    return scale(transform, Vec3{end, end, end}, duration);
}

Tween TweenManager::rotate(Transform& transform, Vec3 endDegrees, float duration) {
    Transform* t = &transform;
    auto start = std::make_shared<Quat>();
    // Converted once; the blend then runs between two orientations, not angle by angle.
    Quat end = Quat::euler(endDegrees);
    return track(std::make_shared<ValueNode>(
                     duration, [start, t] { *start = t->rotation(); },
                     [start, t, end](float e) { t->setRotation(blend(*start, end, e)); }))
        .setTarget(transform);
}

Tween TweenManager::localRotate(Transform& transform, Vec3 endDegrees, float duration) {
    Transform* t = &transform;
    auto start = std::make_shared<Quat>();
    Quat end = Quat::euler(endDegrees);
    return track(std::make_shared<ValueNode>(
                     duration, [start, t] { *start = t->localRotation(); },
                     [start, t, end](float e) { t->setLocalRotation(blend(*start, end, e)); }))
        .setTarget(transform);
}

Tween TweenManager::punchScale(Transform& transform, Vec3 punch, float duration, int vibrato,
                               float elasticity) {
    Transform* t = &transform;
    // Holds the scale at the start. Each offset is added to it and not to the current scale, so
    // offsets do not pile up and the last one, 0, restores it exactly. The curve is linear because
    // punchOffset() does the shaping.
    auto rest = std::make_shared<Vec3>();
    return track(std::make_shared<ValueNode>(
                     duration, [rest, t] { *rest = t->localScale(); },
                     [rest, t, punch, vibrato, elasticity](float e) {
                         t->setLocalScale(*rest + punch * punchOffset(e, vibrato, elasticity));
                     }))
        .setEase(Ease::Linear)
        .setTarget(transform);
}

Tween TweenManager::localJump(Transform& transform, Vec3 end, float height, int jumps,
                              float duration) {
    Transform* t = &transform;
    auto start = std::make_shared<Vec3>();
    const float hops = static_cast<float>(std::max(jumps, 1));
    return track(std::make_shared<ValueNode>(
                     duration, [start, t] { *start = t->localPosition(); },
                     [start, t, end, height, hops](float e) {
                         Vec3 p = blend(*start, end, e);
                         float within = e * hops - std::floor(e * hops);  // 0..1 in this hop
                         // A parabola over each hop, 0 at both ends and full height in the middle.
                         // With 2 jumps, e = 0.25 gives within = 0.5 and the full height, while e
                         // = 0.5 and e = 1 give 0, so the jump lands exactly on the end.
                         p.y += height * 4 * within * (1 - within);
                         t->setLocalPosition(p);
                     }))
        .setTarget(transform);
}

Sequence TweenManager::sequence() {
    auto node = std::make_shared<SequenceNode>();
    track(node);
    return Sequence(node);
}

int TweenManager::killTarget(const void* target, bool complete) {
    // Gather first: completions may make, finish or kill tweens.
    std::vector<std::shared_ptr<TweenNode>> hits;
    // Searches added_ too, so a tween made since the last update() is found.
    for (const auto* list : {&active_, &added_}) {
        for (const auto& node : *list) {
            if (!node->finished() && !node->isNested() && node->targets(target))
                hits.push_back(node);
        }
    }
    for (const auto& node : hits) {
        // Finishing writes end values through the target, so a tween whose target is gone is
        // killed instead.
        if (complete && node->targetsAlive()) {
            node->finish();
        } else {
            node->kill();
        }
    }
    return static_cast<int>(hits.size());
}

std::size_t TweenManager::activeCount() const {
    auto playing = [](const std::shared_ptr<TweenNode>& node) {
        // Ended and nested nodes can linger in the lists until the next update(), so they are
        // filtered out here.
        return !node->finished() && !node->isNested();
    };
    return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(), playing) +
                                    std::count_if(added_.begin(), added_.end(), playing));
}

void TweenManager::joinAdded() {
    for (auto& node : added_) {
        // Steps placed in a sequence are driven by it, not from here.
        if (!node->finished() && !node->isNested()) active_.push_back(std::move(node));
    }
    // Lets go of the skipped nodes as well; a nested one is kept by its sequence.
    added_.clear();
}

void TweenManager::update() {
    joinAdded();
    // Tweens made during this walk go to added_, so the walk covers a fixed
    // range; kills only mark, and the sweep comes after.
    // Nothing removes from or adds to active_ until the sweep, so each node stays owned there
    // while it plays: no share of it is taken.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenNode* node = active_[i].get();
        // A paused tween that has not begun can still be placed in a sequence after it joined
        // active_, hence the check for nesting.
        if (node->finished() || node->paused || node->isNested()) continue;
        if (!node->targetsAlive()) {
            node->kill();
            continue;
        }
        double dt = node->unscaled ? time_.unscaledDeltaTime : time_.deltaTime;
        // A tween made in frame 7 before this walk gets 0 here and its first real step in frame 8.
        // One made during the walk joins in frame 8 and gets that same step, so the two keep pace.
        if (node->createdFrame == time_.frameCount) dt = 0;  // made this frame: starts now
        node->advance(dt);
    }
    std::erase_if(active_, [](const std::shared_ptr<TweenNode>& node) {
        return node->finished() || node->isNested();
    });
}

}  // namespace engine
