#pragma once
// The screen UI layer: the screen-space canvases' picture kept in a picture of its own, so that
// a frame whose panels, labels and icons have not changed shows them with one blend of the
// pixels they cover instead of drawing each of them again; and when some have changed, only
// the pixels they touch are drawn anew.
// Does: keep the quads of the frame the layer shows, compare a frame's quads with them, and
// say which pixels to draw again and which pixels the layer covers; blend a row of the layer's
// texels over the frame's pixels (blendOverRow), for a GL that draws in software.
// Does not: touch GL (GlRenderer draws the layer and blends it over the frame).
//
// Why it is exact: the screen UI blends "over" only, premultiplied, and "over" is associative,
// so the UI drawn into a clear layer that is then blended over the frame is the UI drawn over
// the frame directly (up to the rounding of 8-bit colour, one step at most). Outside the
// layer's drawn quads the layer is clear, and blending nothing changes nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Drawable pixels, GL's way up (y from the bottom); x0, y0 inside, x1, y1 past the end.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool overlaps(const PixelBox& o) const {
        return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    PixelBox intersection(const PixelBox& o) const;
    PixelBox united(const PixelBox& o) const;  // the smallest box holding both
    bool operator==(const PixelBox&) const = default;
};

// One row of the layer laid over the frame below it, premultiplied "over": each channel is
// layer + below * (255 - layer alpha) / 255, with the division rounded as Mesa's software
// rasteriser rounds its own 8-bit blend and the sum stopping at 255, so that the result is the
// one that blending the layer through that GL gives. Pixels are four bytes with alpha last
// (BGRA and RGBA alike).
void blendOverRow(const uint32_t* layer, const uint32_t* below, uint32_t* out, int count);

class UiLayer {
public:
    struct Vertex {
        float x, y, z;
        float u, v;
        float r, g, b, a;  // premultiplied
        bool operator==(const Vertex&) const = default;
    };
    // Two triangles with a texture: `texture` for this frame's drawing, `revision` naming its
    // pixels (a texture made or filled anew gets a new one, even at an old address).
    struct Quad {
        const void* texture = nullptr;
        uint64_t revision = 0;
        Vertex vertices[6];
        bool operator==(const Quad&) const = default;
    };
    struct Item {
        const void* graphic = nullptr;
        PixelBox scissor;  // what it is cut to
        PixelBox bounds;   // the pixels its quads may touch, inside the scissor
        std::size_t firstQuad = 0, quadCount = 0;
    };
    // How screen units land on the drawable: pixel = offset + unit * scale.
    struct Placement {
        int drawableWidth = 0, drawableHeight = 0;
        PixelBox view;  // the game view
        float offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1;
        bool operator==(const Placement&) const = default;
    };

    // Pixels of the tiles coverage() is made of: small, since each covered pixel costs a blend
    // every frame and the coverage is only made again when the interface changes.
    static constexpr int kTile = 4;

    // A frame's screen UI begins.
    void beginFrame(const Placement& placement);
    // Each graphic in drawing order, then its quads.
    void beginItem(const void* graphic, const PixelBox& scissor);
    void addQuad(const Quad& quad);
    // The frame's UI is complete: returns the boxes to draw again (apart from each other),
    // and from now on the layer is taken to show this frame once they are drawn. None when
    // the frame is drawn directly instead.
    const std::vector<PixelBox>& endFrame();
    // Whether the frame just ended is drawn over the frame directly, item by item, instead of
    // through the layer: when every pixel the layer covers changed since the last frame (a film
    // playing over the whole view, a veil fading over all of it), the layer would draw them all
    // again and then blend them, where drawing them over the frame once is enough. The layer
    // then holds no picture, and the next frame that goes through it draws it whole.
    bool drawnDirectly() const { return direct_; }
    // The picture is gone (its target was made anew): the next frame draws it all.
    void drop() { kept_ = holds_ = false; }

    // The frame just ended, for drawing the boxes again.
    const std::vector<Item>& items() const { return items_; }
    const std::vector<Quad>& quads() const { return quads_; }
    // Boxes apart from each other that hold every pixel the layer shows.
    const std::vector<PixelBox>& coverage() const { return coverage_; }

private:
    bool sameItem(const Item& a, const std::vector<Quad>& aQuads, const Item& b,
                  const std::vector<Quad>& bQuads) const;
    void markChanged(const PixelBox& box);
    void makeCoverage();

    Placement placement_, keptPlacement_;
    std::vector<Item> items_, keptItems_;
    std::vector<Quad> quads_, keptQuads_;
    std::vector<PixelBox> changed_, coverage_;
    std::vector<uint8_t> tiles_;
    bool kept_ = false;   // keptItems_ are the last frame's
    bool holds_ = false;  // and the layer's picture shows them
    bool direct_ = false;
};

}  // namespace platform
