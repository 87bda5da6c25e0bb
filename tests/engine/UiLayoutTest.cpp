/*
 * Lays out small UI trees on a screen canvas and checks the resulting numbers: screen rectangles,
 * draw-list entries, image pieces and label widths. The tests build their objects through the
 * shared scene bed and set component fields directly. Where screen positions or the draw list
 * matter, they run frames before reading results, while the image and label tests ask the
 * component straight away. Expected values mix two spaces: screen pixels with the origin at the
 * bottom left, and local units measured from the rectangle's pivot. On the 540 x 960 window one
 * local unit is half a pixel.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "SceneTestBed.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGroup.h"

namespace {

using namespace engine;
using namespace enginetest;

// Compares with a tolerance because scaled layouts such as 800 / 1080 do not come out exact in
// float. The checks are non-fatal, so one failure still reports the other sides.
void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

// A currency bar pinned to the top-left corner (pivot at its own top-left),
// 40 units in, and a bottom panel stretched across with 20-unit side insets.
struct LayoutCase {
    const char* name;
    int width, height;
    // 0 takes the canvas scale from the window's width, 1 from its height.
    float match;
    Rect topLeftBar;   // screen pixels, origin bottom-left
    Rect bottomPanel;  // screen pixels
};

class RectLayout : public SceneTestBed, public ::testing::WithParamInterface<LayoutCase> {};

// With the reference window the bar's top edge is at 1920 - 40 = 1880 and its bottom at 1880 - 100
// = 1780. At 540 x 960 the scale is 0.5, so the same bar has its bottom at 960 - 20 - 50 = 890.
TEST_P(RectLayout, TheReferenceLayoutScalesToTheWindow) {
    const LayoutCase& c = GetParam();
    setScreen(c.width, c.height);
    Object& canvas = screenCanvas();
    canvas.getComponent<Canvas>()->matchWidthOrHeight = c.match;
    Object& bar = make("bar", &canvas);
    auto& barRt = bar.addComponent<RectTransform>(Vec2{400, 100});
    barRt.setAnchors({0, 1}, {0, 1});
    barRt.setPivot({0, 1});
    barRt.setAnchoredPosition({40, -40});
    Object& panel = make("panel", &canvas);
    auto& panelRt = panel.addComponent<RectTransform>();
    panelRt.setAnchors({0, 0}, {1, 0});
    panelRt.setPivot({0.5f, 0});
    // On a stretched axis the size delta is added to the anchor span: 1080 - 40 leaves 1040 units,
    // 20 free on either side because the pivot is in the middle. The vertical anchors coincide, so
    // 300 is the plain height.
    panelRt.setSizeDelta({-40, 300});
    panelRt.setAnchoredPosition({0, 0});
    frames();
    expectRect(barRt.screenRect(), c.topLeftBar);
    expectRect(panelRt.screenRect(), c.bottomPanel);
}

// The matched side decides how many units the other side gets. At 800 x 960 matched by height the
// canvas is 800 / 0.5 = 1600 units wide, so the panel is (1600 - 40) * 0.5 = 780 pixels. Matched
// by width, the bar's bottom is 40 + 100 = 140 scaled units below the top.
INSTANTIATE_TEST_SUITE_P(
    Windows, RectLayout,
    ::testing::Values(
        // Half the reference: everything halves.
        LayoutCase{"Portrait540x960", 540, 960, 0, {20, 890, 200, 50}, {10, 0, 520, 150}},
        LayoutCase{"Reference1080x1920", 1080, 1920, 0, {40, 1780, 400, 100}, {20, 0, 1040, 300}},
        // Wider than 9:16, matching the width: scale 800 / 1080; the top stays at the top.
        LayoutCase{"Wide800x960ByWidth",
                   800,
                   960,
                   0,
                   {40 * 0.7407407f, 960 - 140 * 0.7407407f, 400 * 0.7407407f, 100 * 0.7407407f},
                   {20 * 0.7407407f, 0, 800 - 40 * 0.7407407f, 300 * 0.7407407f}},
        // Matching the height: scale 960 / 1920 = 0.5.
        LayoutCase{"Wide800x960ByHeight", 800, 960, 1, {20, 890, 200, 50}, {10, 0, 780, 150}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SceneTestBed, AnchoredElementsFollowAResizeAndKeepMovesMadeThroughTheTransform) {
    Object& canvas = screenCanvas();
    Object& bar = make("bar", &canvas);
    auto& r = bar.addComponent<RectTransform>(Vec2{200, 100});
    r.setAnchors({0.5f, 1}, {0.5f, 1});
    // 100 units below the top edge is 50 pixels at scale 0.5. The pivot is left at its default,
    // and the checks below expect that point to be the rectangle's centre.
    r.setAnchoredPosition({0, -100});
    frames();
    EXPECT_NEAR(r.screenRect().center().y, 960 - 50, 1e-3f);

    // A slide tweens the local position; the anchored position reads it back.
    Vec3 lp = bar.transform().localPosition();
    // The move is relative to the current local position, since local and anchored positions count
    // from different origins. Only x changes, so the anchored y must still read -100.
    bar.transform().setLocalPosition({lp.x - 540, lp.y, lp.z});
    EXPECT_NEAR(r.anchoredPosition().x, -540, 1e-3f);
    EXPECT_NEAR(r.anchoredPosition().y, -100, 1e-3f);

    setScreen(540, 1200);  // taller: the canvas grows, the bar stays pinned to the top
    frames();
    EXPECT_NEAR(r.screenRect().center().y, 1200 - 50, 1e-3f);
    // The width is still 540, so the scale stays 0.5 and the slide of -540 units is 270 pixels
    // left of the middle. The resize must not throw away a move that was made through the
    // transform.
    EXPECT_NEAR(r.screenRect().center().x, 270 - 270, 1e-3f);
}

// The rectangle's centre is 100 units, or 50 pixels, right of the window's centre at (270, 480).
// The tested point is 10 pixels right of it and 20 above, which gives (20, 40) in local units.
TEST_F(SceneTestBed, ScreenPointsMapIntoARectanglesLocalSpace) {
    Object& canvas = screenCanvas();
    Object& root = rect("popupRoot", canvas, {100, 0}, {600, 600});
    Vec2 local;
    frames();
    ASSERT_TRUE(root.getComponent<RectTransform>()->screenPointToLocal({270 + 50 + 10, 480 + 20},
                                                                       nullptr, local));
    EXPECT_NEAR(local.x, 20, 1e-3f);  // 10 pixels at scale 0.5
    EXPECT_NEAR(local.y, 40, 1e-3f);
}

// Entries come parent first, then siblings in the order they were created: panel, inner, own. An
// entry's alpha is the product of the groups above and on its object, and its colour has that
// product already multiplied in.
TEST_F(SceneTestBed, DrawListFollowsTheHierarchyAndMultipliesGroupAlpha) {
    Object& canvas = screenCanvas();
    Object& panel = rect("panel", canvas, {0, 0}, {800, 800});
    panel.addComponent<UiGroup>().alpha = 0.5f;
    panel.addComponent<Image>();
    Object& inner = rect("inner", panel, {0, 0}, {400, 400});
    inner.addComponent<UiGroup>().alpha = 0.5f;
    // The colour's own alpha joins the group product: 0.8 * 0.5 * 0.5 = 0.2, while the entry's
    // alpha stays at the groups' 0.25.
    inner.addComponent<Image>().color = Color{1, 0, 0, 0.8f};
    Object& own = rect("own", panel, {0, 0}, {100, 100});
    auto& ownGroup = own.addComponent<UiGroup>();
    ownGroup.alpha = 0.9f;
    // Cuts the chain at this group, so the panel's 0.5 does not count and the label gets 0.9
    // instead of 0.45.
    ownGroup.ignoreParentGroups = true;
    own.addComponent<Label>("x");
    Object& hidden = rect("hidden", panel, {0, 0}, {100, 100});
    hidden.addComponent<Image>().color = Color::clear();
    frames();
    auto items = UiDrawList::collect(*canvas.getComponent<Canvas>());
    // Fatal on a mismatch, because the checks below index three entries.
    ASSERT_EQ(items.size(), 3u);  // the fully transparent one is left out
    EXPECT_EQ(&items[0].graphic->object(), &panel);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
    EXPECT_EQ(&items[1].graphic->object(), &inner);
    EXPECT_FLOAT_EQ(items[1].alpha, 0.25f);
    EXPECT_FLOAT_EQ(items[1].color.a, 0.2f);
    EXPECT_EQ(items[2].label, own.getComponent<Label>());
    EXPECT_FLOAT_EQ(items[2].alpha, 0.9f);
    EXPECT_FLOAT_EQ(items[0].pixelScale, 0.5f);
    // Screen-space matrices map local units to pixels.
    Vec3 corner = items[1].matrix.transformPoint({items[1].rect.x, items[1].rect.y, 0});
    // The inner rectangle is 400 units wide and centred, so its corner is 200 units, or 100
    // pixels, from the window's centre on both axes.
    EXPECT_NEAR(corner.x, 270 - 100, 1e-3f);
    EXPECT_NEAR(corner.y, 480 - 100, 1e-3f);
    // The group effect can be asked for a single object without collecting a draw list, and both
    // ways must agree.
    EXPECT_FLOAT_EQ(UiGroup::effectOn(inner).alpha, 0.25f);
}

struct FillCase {
    ImageFill fill;
    float amount;
    bool fromEnd;
    // The drawn part in local units around the pivot, and the matching part of the texture in 0 to
    // 1.
    Rect rect, uv;
};

class ImageFillRect : public SceneTestBed, public ::testing::WithParamInterface<FillCase> {};

// The rectangle and the texture window must be cut by the same share at the same end, or the
// picture would be squeezed instead of cropped.
TEST_P(ImageFillRect, TheFillCutsTheRectangleAndItsTexture) {
    const FillCase& c = GetParam();
    Object& canvas = screenCanvas();
    Image& img = rect("bar", canvas, {0, 0}, {200, 100}).addComponent<Image>();
    img.fill = c.fill;
    img.fillAmount = c.amount;
    img.fillFromEnd = c.fromEnd;
    expectRect(img.drawRect(), c.rect);
    expectRect(img.drawUv(), c.uv);
}

// Filling a quarter from the end keeps 200 * 0.25 = 50 units, starting at 100 - 50 = 50, with the
// texture starting at 1 - 0.25 = 0.75. Without a fill mode the amount is ignored, and an amount of
// 1.5 counts as 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFillRect,
    ::testing::Values(
        FillCase{ImageFill::None, 0.3f, false, {-100, -50, 200, 100}, {0, 0, 1, 1}},
        FillCase{ImageFill::Horizontal, 0.25f, false, {-100, -50, 50, 100}, {0, 0, 0.25f, 1}},
        FillCase{ImageFill::Horizontal, 0.25f, true, {50, -50, 50, 100}, {0.75f, 0, 0.25f, 1}},
        FillCase{ImageFill::Vertical, 1.5f, false, {-100, -50, 200, 100}, {0, 0, 1, 1}}));

// A 64 x 32 sprite is twice as wide as high. In a 100 x 100 box the width is the limit, so it is
// drawn 100 x 50 and centred, with its bottom at -25.
TEST_F(SceneTestBed, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    Object& canvas = screenCanvas();
    auto sprite =
        std::make_shared<Sprite>(Sprite{"coin", std::make_shared<Texture>("coin", 64, 32)});
    Image& img = rect("icon", canvas, {0, 0}, {100, 100}).addComponent<Image>(sprite);
    img.preserveAspect = true;
    expectRect(img.drawRect(), {-50, -25, 100, 50});
}

// A 64-texel panel picture with 16-texel rims, sliced onto rectangles of several sizes.
struct SliceCase {
    const char* name;
    Vec2 size;
    // The border scale changes how large the rims are drawn, not which texels they show. The
    // outset pushes the drawn rectangle out on its four sides.
    float borderScale, outset;
    int pieces;
    Rect firstCorner;  // the bottom-left piece
    Rect firstUv;
    Rect lastCorner;  // the top-right piece
};

class SlicedImage : public SceneTestBed, public ::testing::WithParamInterface<SliceCase> {};

// Pieces run from the bottom-left corner to the top-right one, so the last used entry is at the
// piece count minus one. A 16-texel rim of a 64-texel picture covers 16 / 64 = 0.25 of the
// texture.
TEST_P(SlicedImage, CornersKeepTheirSizeAndOnlyTheMiddleStretches) {
    const SliceCase& c = GetParam();
    Object& canvas = screenCanvas();
    auto sprite =
        std::make_shared<Sprite>(Sprite{"panel", std::make_shared<Texture>("panel", 64, 64)});
    sprite->border = {16, 16, 16, 16};
    Image& img = rect("panel", canvas, {0, 0}, c.size).addComponent<Image>(sprite);
    img.sliced = true;
    img.borderScale = c.borderScale;
    img.outset = c.outset;
    std::array<ImageSlice, 9> slices;
    // Fatal on a mismatch, since the count is used below to index the last piece.
    ASSERT_EQ(img.slices(slices), c.pieces);
    expectRect(slices[0].rect, c.firstCorner);
    expectRect(slices[0].uv, c.firstUv);
    expectRect(slices[static_cast<std::size_t>(c.pieces - 1)].rect, c.lastCorner);
    // The pieces tile the drawn rectangle without gaps or overlaps.
    float area = 0;
    for (int i = 0; i < c.pieces; ++i) area += slices[i].rect.width * slices[i].rect.height;
    // With an outset of 10, a 200 x 100 rectangle is drawn as 220 x 120 = 26400. The tolerance is
    // wider than elsewhere because float sums of that size are coarser.
    EXPECT_NEAR(area, (c.size.x + 2 * c.outset) * (c.size.y + 2 * c.outset), 1e-2f);
}

// Wide puts the last corner at 100 - 16 = 84 and 50 - 16 = 34. In the narrow case two 16-unit rims
// do not fit into 20, so both become 10 wide; two columns of three rows leave 6 pieces, still
// showing the full 0.25 of the texture.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlicedImage,
    ::testing::Values(
        SliceCase{"wide",
                  {200, 100},
                  1,
                  0,
                  9,
                  {-100, -50, 16, 16},
                  {0, 0, 0.25f, 0.25f},
                  {84, 34, 16, 16}},
        SliceCase{"halfScale",
                  {200, 100},
                  0.5f,
                  0,
                  9,
                  {-100, -50, 8, 8},
                  {0, 0, 0.25f, 0.25f},
                  {92, 42, 8, 8}},
        // Narrower than both side rims: they shrink to share the width, no middle column.
        SliceCase{"narrow",
                  {20, 100},
                  1,
                  0,
                  6,
                  {-10, -50, 10, 16},
                  {0, 0, 0.25f, 0.25f},
                  {0, 34, 10, 16}},
        // A shadow drawn round the panel: the picture reaches past the rectangle.
        SliceCase{"outset",
                  {200, 100},
                  1,
                  10,
                  9,
                  {-110, -60, 16, 16},
                  {0, 0, 0.25f, 0.25f},
                  {94, 44, 16, 16}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SceneTestBed, ASlicedImageWithoutASpriteHasNoPieces) {
    Object& canvas = screenCanvas();
    Image& img = rect("panel", canvas, {0, 0}, {200, 100}).addComponent<Image>();
    img.sliced = true;
    std::array<ImageSlice, 9> slices;
    EXPECT_EQ(img.slices(slices), 0);
}

// Eight characters need a size of 12.5 to fill the 100-unit box. A minimum of 10 allows that, a
// minimum of 15 stops the shrinking at 8 * 15 = 120, which still overflows, and 0 leaves the size
// at 20.
TEST_F(SceneTestBed, ALabelTooBigForItsBoxShrinksToFitDownToItsSmallestSize) {
    engine::FontMetrics metrics;  // every character as wide as the font is big
    metrics.advance = [](char32_t, float size, bool) { return size; };
    auto& label = rect("Name", screenCanvas(), {0, 0}, {100, 40})
                      .addComponent<engine::Label>("카시오페이아자리", 20);  // 8 x 20 = 160 wide
    // Without this the text could break into several lines instead of shrinking, and the
    // single-line check would fail.
    label.wrap = false;
    struct Case {
        float minFontSize;
        float width;  // of the laid-out line
    };
    for (const Case& c : {Case{0, 160}, Case{10, 100}, Case{15, 120}}) {
        // The same label is laid out again under each limit, so a layout kept from the previous
        // round must not be handed back.
        label.minFontSize = c.minFontSize;
        const engine::TextLayout& layout = label.layout(metrics);
        ASSERT_EQ(layout.lines.size(), 1u);
        // The fitted size need not hit 12.5 exactly, so this case accepts a range of widths just
        // below the box instead of one value.
        if (c.minFontSize == 10) {
            EXPECT_LE(layout.width, c.width) << "fits the box";
            EXPECT_GT(layout.width, 90) << "no smaller than it needs";
        } else {
            EXPECT_FLOAT_EQ(layout.width, c.width) << "min " << c.minFontSize;
        }
    }
}

}  // namespace
