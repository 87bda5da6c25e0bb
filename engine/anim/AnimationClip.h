#pragma once
// Keyframed motion: tracks that move properties of an object and its children
// over `length` seconds. Values interpolate linearly between keys (or hold, for
// step tracks); before the first key the first value holds, after the last the
// last. Every value is a Vec4; each property uses the components it needs.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class Object;

enum class AnimatedProperty {
    LocalPosition,     // xyz
    LocalScale,        // xyz
    LocalEulerAngles,  // xyz, degrees
    Active,            // x >= 0.5 active
    AnchoredPosition,  // xy, RectTransform
    SizeDelta,         // xy, RectTransform
    GroupAlpha,        // x, UiGroup
    GraphicColor,      // rgba, Image or Label
    GraphicAlpha,      // x, Image or Label
    MaterialColor,     // rgba, the MeshRenderer's own material "_Color"
    Custom,            // calls AnimationTrack::apply
};

struct AnimationKey {
    float time = 0;  // seconds from the clip's start
    Vec4 value;
};

struct AnimationTrack {
    std::string path;  // "" the animator's own object, else "Child/Grandchild"
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;  // by increasing time
    bool step = false;
    std::function<void(Object&, const Vec4&)> apply;  // Custom only

    Vec4 evaluate(float time) const;
};

// A named moment of a clip: the animator pushes its name when playback passes it.
struct AnimationEvent {
    float time = 0;
    std::string name;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string clipName, float seconds = 1, bool loops = false)
        : name(std::move(clipName)), length(seconds), loop(loops) {}

    std::string name;
    float length;  // seconds
    bool loop;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    // Appends a track; returns it for chaining more keys.
    AnimationTrack& track(std::string path, AnimatedProperty property,
                          std::vector<AnimationKey> keys);
    // The objects a player of the clip found for its tracks' paths, each with the moment it
    // was found (Transform::pathChanges()): looked up again only when a path may have
    // come to lead elsewhere.
    struct Targets {
        const AnimationClip* clip = nullptr;
        std::vector<std::pair<Ref<Object>, std::uint64_t>> found;
    };

    // Writes every track's value at `time` seconds into the objects below `root`.
    void apply(Object& root, float time) const;
    // The same, with the targets kept in `targets` from one call to the next.
    void apply(Object& root, float time, Targets& targets) const;
};

// Builders for key values.
inline Vec4 key3(Vec3 v) {
    return {v.x, v.y, v.z, 0};
}
inline Vec4 key1(float v) {
    return {v, 0, 0, 0};
}
inline Vec4 keyColor(Color c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace engine
