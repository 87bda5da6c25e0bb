#pragma once
// The still layer: the part of a camera's picture that has not changed for a while (its
// clear, the sky's gradient and the opaque meshes that stood still), kept with its depth,
// so that a frame starts from a copy of it and draws only what moves.
// Does: decide from a key per view and per draw which draws the layer holds, and whether
// a frame reuses the layer, makes it again, or draws everything directly.
// Does not: touch GL (GlRenderer keeps the picture and does the drawing).
//
// Why it is exact: opaque, depth-tested draws give the same picture in any order (the
// nearest surface wins), so the still ones can be drawn first, into the layer, and the
// moving ones after it. One draw without a depth test ties the order down, and then the
// whole view is drawn directly.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

// Everything an opaque mesh draw's pixels depend on.
struct StillDrawKey {
    float model[16] = {};
    uint64_t mesh = 0, meshVersion = 0;
    uint64_t texture = 0, textureVersion = 0;  // 0: the white texture
    float color[4] = {}, emission[3] = {}, uvTransform[4] = {};
    float rim[3] = {};  // the planet's glowing limb
    float pointSize = 0, lineWidth = 0;
    int topology = 0, program = 0, cull = 0;
    bool operator==(const StillDrawKey&) const = default;
};

// Everything the layer's picture depends on besides its draws: the camera, where it draws,
// how it clears, the sky's gradient.
struct StillViewKey {
    float view[16] = {}, projection[16] = {};
    int x = 0, y = 0, width = 0, height = 0;  // drawable pixels
    int drawableWidth = 0, drawableHeight = 0;
    int clear = 0;
    float background[3] = {};
    bool sky = false;
    float skyColors[12] = {};  // top, horizon, ground, tint
    float dpiScale = 0;
    bool operator==(const StillViewKey&) const = default;
};

class StillLayer {
public:
    // A draw unchanged for this many frames joins the layer when it is next made (so does one
    // unchanged since its view began, while the view is younger than that).
    static constexpr int64_t kStillFrames = 30;
    // While the layer holds, draws that have come to rest since wait at most this many
    // frames for it to be made again with them.
    static constexpr int64_t kRefreshFrames = 30;

    enum class Use {
        Direct,  // draw everything as if there were no layer
        Make,    // draw the layer's draws into it, then use it
        Reuse,   // start from the layer; draw only the draws it does not hold
    };

    // A camera's frame begins: `frame` counts up by one per frame.
    void beginView(const StillViewKey& view, int64_t frame);
    // An opaque draw of this view, identified by `draw` for as long as it exists.
    // `orderFree` is false for a draw whose place in the order matters (no depth test).
    void addDraw(const void* draw, const StillDrawKey& key, bool orderFree);
    // After every draw of the view has been added.
    Use decide();
    // After decide() said Make or Reuse: whether the layer holds `draw`.
    bool holds(const void* draw) const;
    // The picture is gone (the GL side could not keep it): the next frames draw directly
    // until the layer is made again.
    void drop();

private:
    struct Tracked {
        StillDrawKey key;
        int64_t since = 0;  // first frame with this key
        int64_t seen = 0;   // last frame it was drawn
        bool held = false;  // in the layer as it is now
    };

    std::unordered_map<const void*, Tracked> draws_;
    StillViewKey view_, layerView_;
    int64_t frame_ = 0, viewSince_ = 0, madeFrame_ = 0;
    bool hasView_ = false, hasLayer_ = false, layerBroken_ = false, orderBound_ = false;
};

}  // namespace platform
