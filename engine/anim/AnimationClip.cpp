/*
 * Turns keyed values into changes on live objects. For each track, apply() settles which object
 * its path leads to, then applyTrack() samples the keys once and hands the value to the matching
 * setter, component or hook. Tracks run in the order they were added, so a later one overwrites an
 * earlier one on the same property. One overload searches for paths on every call; the other keeps
 * what it found in a Targets owned by the caller.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGroup.h"

namespace engine {

Vec4 AnimationTrack::evaluate(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Two keys may share a time to make a jump: with keys at 0, 1, 1 and 2, time 1.5 blends
        // the last two.
        const AnimationKey& b = keys[i];
        if (time > b.time) continue;
        const AnimationKey& a = keys[i - 1];
        if (step || b.time <= a.time) return a.value;
        // The search leaves a.time < time <= b.time, so the divisor is positive. Keys at 0 s and 2
        // s with x 10 and 30 give t = 0.25 at 0.5 s, hence x = 15.
        float t = (time - a.time) / (b.time - a.time);
        return {lerp(a.value.x, b.value.x, t), lerp(a.value.y, b.value.y, t),
                lerp(a.value.z, b.value.z, t), lerp(a.value.w, b.value.w, t)};
    }
    return keys.back().value;
}

// The reference points into `tracks`, so use it (to set `step` or a Custom hook) before adding
// another track, which may move the elements.
AnimationTrack& AnimationClip::track(std::string path, AnimatedProperty property,
                                     std::vector<AnimationKey> keys) {
    tracks.push_back({std::move(path), property, std::move(keys), false, {}});
    return tracks.back();
}

namespace {

void applyTrack(const AnimationTrack& tr, Object* target, float time) {
    Vec4 v = tr.evaluate(time);
    Vec3 v3{v.x, v.y, v.z};
    switch (tr.property) {
        case AnimatedProperty::LocalPosition:
            target->transform().setLocalPosition(v3);
            break;
        case AnimatedProperty::LocalScale:
            target->transform().setLocalScale(v3);
            break;
        case AnimatedProperty::LocalEulerAngles:
            target->transform().setLocalEulerAngles(v3);
            break;
        case AnimatedProperty::Active:
            // A linear ramp from 0 to 1 over one second therefore switches the object on at 0.5 s.
            target->setActive(v.x >= 0.5f);
            break;
        case AnimatedProperty::AnchoredPosition:
            // A target without the component is skipped; the same holds for the other component
            // properties below.
            if (auto* rt = target->getComponent<RectTransform>())
                rt->setAnchoredPosition({v.x, v.y});
            break;
        case AnimatedProperty::SizeDelta:
            if (auto* rt = target->getComponent<RectTransform>()) rt->setSizeDelta({v.x, v.y});
            break;
        case AnimatedProperty::GroupAlpha:
            if (auto* g = target->getComponent<UiGroup>()) g->alpha = v.x;
            break;
        case AnimatedProperty::GraphicColor:
            if (auto* g = target->getComponent<Graphic>()) g->color = {v.x, v.y, v.z, v.w};
            break;
        case AnimatedProperty::GraphicAlpha:
            if (auto* g = target->getComponent<Graphic>()) g->color.a = v.x;
            break;
        case AnimatedProperty::MaterialColor:
            if (auto* r = target->getComponent<MeshRenderer>())
                r->material().setColor({v.x, v.y, v.z, v.w});
            break;
        case AnimatedProperty::Custom:
            if (tr.apply) tr.apply(*target, v);
            break;
    }
}

}  // namespace

void AnimationClip::apply(Object& root, float time) const {
    for (const AnimationTrack& tr : tracks) {
        Object* target = tr.path.empty() ? &root : root.find(tr.path);
        if (target) applyTrack(tr, target, time);
    }
}

void AnimationClip::apply(Object& root, float time, Targets& targets) const {
    // Entries are matched to tracks by index, so those of another clip would point at the wrong
    // objects.
    if (targets.clip != this) {
        targets.clip = this;
        targets.found.clear();
    }
    // Never found yet: a moment no count can be at.
    targets.found.resize(tracks.size(), {nullptr, ~std::uint64_t{0}});
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const AnimationTrack& tr = tracks[i];
        Object* target = &root;
        if (!tr.path.empty()) {
            // Checked before each track: one track's hook may move what a later one finds.
            auto& [ref, at] = targets.found[i];
            // A failed search is remembered too: a missing child is not searched for again until
            // the count changes.
            if (at != Transform::pathChanges()) {
                ref = root.find(tr.path);
                at = Transform::pathChanges();
            }
            target = ref.get();
        }
        if (target) applyTrack(tr, target, time);
    }
}

}  // namespace engine
