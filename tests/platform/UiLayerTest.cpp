// The screen UI layer's bookkeeping: which pixels a frame draws anew and which pixels the layer
// covers; and its blend over the frame on the CPU, channel by channel. The pictures themselves
// are compared in GlRendererTest.

#include "platform/sdl/UiLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace {

// A 200 x 100 view at (10, 20) of a 220 x 140 drawable, two pixels per screen unit.
const UiLayer::Placement kPlacement{220, 140, {10, 20, 210, 120}, 10, 20, 2, 2};

// A quad over screen units [x, x + w) x [y, y + h).
UiLayer::Quad quad(float x, float y, float w, float h, const void* texture = nullptr,
                   uint64_t revision = 1, float alpha = 1) {
    UiLayer::Quad q;
    q.texture = texture;
    q.revision = revision;
    const float xs[6] = {x, x + w, x + w, x, x + w, x}, ys[6] = {y, y, y + h, y, y + h, y + h};
    for (int i = 0; i < 6; ++i) q.vertices[i] = {xs[i], ys[i], 0, 0, 0, 1, 1, 1, alpha};
    return q;
}

struct Drawn {
    const void* graphic;
    UiLayer::Quad quad;
    PixelBox scissor = kPlacement.view;
};

struct UiLayerTest : ::testing::Test {
    int panel = 0, label = 0, icon = 0, badge = 0;
    UiLayer layer;

    std::vector<PixelBox> frame(const std::vector<Drawn>& drawn,
                                const UiLayer::Placement& placement = kPlacement) {
        layer.beginFrame(placement);
        for (const Drawn& d : drawn) {
            layer.beginItem(d.graphic, d.scissor);
            layer.addQuad(d.quad);
        }
        return layer.endFrame();
    }
    // The museum's bar: a panel with a label and an icon on it.
    std::vector<Drawn> bar(float labelWidth = 20) {
        return {{&panel, quad(0, 0, 100, 20)},
                {&label, quad(5, 5, labelWidth, 10)},
                {&icon, quad(60, 5, 10, 10)}};
    }
};

bool inside(const PixelBox& inner, const PixelBox& outer) {
    return inner.intersection(outer) == inner;
}

TEST_F(UiLayerTest, TheFirstFrameDrawsTheWholeViewAndARepeatedFrameNothing) {
    EXPECT_EQ(frame(bar()), std::vector<PixelBox>{kPlacement.view});
    EXPECT_TRUE(frame(bar()).empty());
    // Once the picture is gone, or the view moves, everything again.
    layer.drop();
    EXPECT_EQ(frame(bar()), std::vector<PixelBox>{kPlacement.view});
    UiLayer::Placement moved = kPlacement;
    moved.view = {0, 0, 220, 140};
    EXPECT_EQ(frame(bar(), moved), std::vector<PixelBox>{moved.view});
}

TEST_F(UiLayerTest, AChangeDrawsAnewOnlyThePixelsItTouchedAndNowTouches) {
    // Each case changes the bar of the previous frame; the changed boxes must hold the label's
    // old and new pixels (or the badge's) and stay clear of the icon's, which did not change.
    struct Case {
        std::string what;
        std::vector<Drawn> next;
        PixelBox mustHold;
    };
    const PixelBox labelBefore{20, 30, 60, 50}, labelWider{20, 30, 80, 50};
    std::vector<Drawn> withBadge = bar();
    withBadge.insert(withBadge.begin() + 2, {&badge, quad(30, 5, 5, 5)});
    std::vector<Drawn> fading = bar();
    fading[1].quad = quad(5, 5, 20, 10, nullptr, 1, 0.5f);
    std::vector<Drawn> refilled = bar();
    refilled[1].quad.revision = 2;
    std::vector<Drawn> cut = bar();
    cut[1].scissor = {10, 20, 40, 120};
    const Case cases[] = {
        {"a label grows", bar(30), labelWider},
        {"a label fades", fading, labelBefore},
        {"a label's texture is filled anew", refilled, labelBefore},
        {"a label is cut", cut, {20, 30, 40, 50}},
        {"a badge appears", withBadge, {70, 30, 80, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame(bar());
        const std::vector<PixelBox> changed = frame(c.next);
        ASSERT_FALSE(changed.empty());
        PixelBox all;
        for (const PixelBox& b : changed) all = all.united(b);
        EXPECT_TRUE(inside(c.mustHold, all));
        EXPECT_FALSE(all.overlaps({130, 30, 150, 50}));  // the icon
        for (std::size_t i = 0; i < changed.size(); ++i)
            for (std::size_t j = i + 1; j < changed.size(); ++j)
                EXPECT_FALSE(changed[i].overlaps(changed[j]));
    }
    // And a badge that goes again: its pixels are drawn anew, without it.
    frame(withBadge);
    const std::vector<PixelBox> gone = frame(bar());
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_TRUE(inside({70, 30, 80, 40}, gone[0]));
}

TEST_F(UiLayerTest, AFrameThatChangesAllItCoversIsDrawnDirectlyAndTheNextStillOneWhole) {
    // A film over the whole view: every covered pixel changes from one frame to the next.
    auto film = [&](uint64_t picture) {
        std::vector<Drawn> drawn = bar();
        drawn.push_back({&badge, quad(0, 0, 100, 50, nullptr, picture)});
        return drawn;
    };
    frame(film(1));
    EXPECT_FALSE(layer.drawnDirectly());
    for (uint64_t picture = 2; picture < 5; ++picture) {
        EXPECT_TRUE(frame(film(picture)).empty());
        EXPECT_TRUE(layer.drawnDirectly());
    }
    // The film stops: the layer was left behind, so it is drawn whole once, then not at all.
    EXPECT_EQ(frame(film(4)), std::vector<PixelBox>{kPlacement.view});
    EXPECT_FALSE(layer.drawnDirectly());
    EXPECT_TRUE(frame(film(4)).empty());
    // A change to only part of what it covers still goes through the layer.
    std::vector<Drawn> grown = film(4);
    grown[1].quad = quad(5, 5, 30, 10);
    EXPECT_FALSE(frame(grown).empty());
    EXPECT_FALSE(layer.drawnDirectly());
}

TEST_F(UiLayerTest, TheCoverageHoldsEveryDrawnPixelOnceAndLeavesTheRestOfTheViewAlone) {
    std::vector<Drawn> drawn = bar();
    drawn.push_back({&badge, quad(80, 40, 10, 5)});  // far from the bar
    frame(drawn);
    const std::vector<PixelBox>& cover = layer.coverage();
    std::vector<int> covered(220 * 140, 0);
    for (const PixelBox& b : cover) {
        EXPECT_TRUE(inside(b, kPlacement.view));
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) ++covered[static_cast<std::size_t>(y * 220 + x)];
    }
    int coveredPixels = 0;
    for (int n : covered) {
        EXPECT_LE(n, 1);
        coveredPixels += n;
    }
    for (const UiLayer::Item& item : layer.items())
        for (int y = item.bounds.y0; y < item.bounds.y1; ++y)
            for (int x = item.bounds.x0; x < item.bounds.x1; ++x)
                ASSERT_EQ(covered[static_cast<std::size_t>(y * 220 + x)], 1) << x << ", " << y;
    // The bar (about 200 x 40 pixels) and the badge, in whole tiles, not the whole view.
    EXPECT_LT(coveredPixels, 240 * 64 + 3 * UiLayer::kTile * UiLayer::kTile);
}

TEST(BlendOverRowTest, EachChannelIsBlendedOnItsOwnAsTheSoftwareRasteriserBlendsIt) {
    // Two channels are worked out in one word: every alpha, channels at, below and above it
    // (premultiplied pictures never hold the last, which stop at 255) over every channel below,
    // in each of the four places, come out as that channel alone would.
    std::vector<uint32_t> layer(256), below(256), out(256);
    for (uint32_t alpha = 0; alpha < 256; ++alpha) {
        for (uint32_t value : {0u, alpha / 2, alpha, std::min(alpha + 40, 255u), 255u}) {
            for (uint32_t d = 0; d < 256; ++d) {
                const int place = static_cast<int>(d % 3) * 8;  // blue, green or red
                layer[d] = alpha << 24 | value << place | (alpha / 3) << ((place + 16) % 24);
                below[d] = d << place | (255 - d) << ((place + 8) % 24) | d << 24;
            }
            blendOverRow(layer.data(), below.data(), out.data(), 256);
            for (uint32_t d = 0; d < 256; ++d) {
                for (int shift = 0; shift < 32; shift += 8) {
                    const uint32_t s = (layer[d] >> shift) & 255, b = (below[d] >> shift) & 255;
                    const uint32_t x = b * (255 - alpha);
                    const uint32_t expected = std::min(255u, s + ((x + (x >> 8) + 128) >> 8));
                    ASSERT_EQ((out[d] >> shift) & 255, expected)
                        << "alpha " << alpha << ", layer " << s << ", below " << b;
                }
            }
        }
    }
}

}  // namespace
}  // namespace platform
