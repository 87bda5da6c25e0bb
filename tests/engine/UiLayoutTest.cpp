#include <gtest/gtest.h>

#include <string>

#include "SceneTestBed.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGroup.h"

namespace {

using namespace engine;
using namespace enginetest;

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
    float match;
    Rect topLeftBar;   // screen pixels, origin bottom-left
    Rect bottomPanel;  // screen pixels
};

class RectLayout : public SceneTestBed, public ::testing::WithParamInterface<LayoutCase> {};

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
    panelRt.setSizeDelta({-40, 300});
    panelRt.setAnchoredPosition({0, 0});
    frames();
    expectRect(barRt.screenRect(), c.topLeftBar);
    expectRect(panelRt.screenRect(), c.bottomPanel);
}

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
    r.setAnchoredPosition({0, -100});
    frames();
    EXPECT_NEAR(r.screenRect().center().y, 960 - 50, 1e-3f);

    // A slide tweens the local position; the anchored position reads it back.
    Vec3 lp = bar.transform().localPosition();
    bar.transform().setLocalPosition({lp.x - 540, lp.y, lp.z});
    EXPECT_NEAR(r.anchoredPosition().x, -540, 1e-3f);
    EXPECT_NEAR(r.anchoredPosition().y, -100, 1e-3f);

    setScreen(540, 1200);  // taller: the canvas grows, the bar stays pinned to the top
    frames();
    EXPECT_NEAR(r.screenRect().center().y, 1200 - 50, 1e-3f);
    EXPECT_NEAR(r.screenRect().center().x, 270 - 270, 1e-3f);
}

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

TEST_F(SceneTestBed, DrawListFollowsTheHierarchyAndMultipliesGroupAlpha) {
    Object& canvas = screenCanvas();
    Object& panel = rect("panel", canvas, {0, 0}, {800, 800});
    panel.addComponent<UiGroup>().alpha = 0.5f;
    panel.addComponent<Image>();
    Object& inner = rect("inner", panel, {0, 0}, {400, 400});
    inner.addComponent<UiGroup>().alpha = 0.5f;
    inner.addComponent<Image>().color = Color{1, 0, 0, 0.8f};
    Object& own = rect("own", panel, {0, 0}, {100, 100});
    auto& ownGroup = own.addComponent<UiGroup>();
    ownGroup.alpha = 0.9f;
    ownGroup.ignoreParentGroups = true;
    own.addComponent<Label>("x");
    Object& hidden = rect("hidden", panel, {0, 0}, {100, 100});
    hidden.addComponent<Image>().color = Color::clear();
    frames();
    auto items = UiDrawList::collect(*canvas.getComponent<Canvas>());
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
    EXPECT_NEAR(corner.x, 270 - 100, 1e-3f);
    EXPECT_NEAR(corner.y, 480 - 100, 1e-3f);
    EXPECT_FLOAT_EQ(UiGroup::effectOn(inner).alpha, 0.25f);
}

struct FillCase {
    ImageFill fill;
    float amount;
    bool fromEnd;
    Rect rect, uv;
};

class ImageFillRect : public SceneTestBed, public ::testing::WithParamInterface<FillCase> {};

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

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFillRect,
    ::testing::Values(
        FillCase{ImageFill::None, 0.3f, false, {-100, -50, 200, 100}, {0, 0, 1, 1}},
        FillCase{ImageFill::Horizontal, 0.25f, false, {-100, -50, 50, 100}, {0, 0, 0.25f, 1}},
        FillCase{ImageFill::Horizontal, 0.25f, true, {50, -50, 50, 100}, {0.75f, 0, 0.25f, 1}},
        FillCase{ImageFill::Vertical, 1.5f, false, {-100, -50, 200, 100}, {0, 0, 1, 1}}));

TEST_F(SceneTestBed, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    Object& canvas = screenCanvas();
    auto sprite =
        std::make_shared<Sprite>(Sprite{"coin", std::make_shared<Texture>("coin", 64, 32)});
    Image& img = rect("icon", canvas, {0, 0}, {100, 100}).addComponent<Image>(sprite);
    img.preserveAspect = true;
    expectRect(img.drawRect(), {-50, -25, 100, 50});
}

}  // namespace
