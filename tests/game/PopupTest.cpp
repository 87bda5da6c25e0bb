// Floating popups: how each kind moves, fades and goes away over its lifetime, and the plate
// that keeps an amount readable.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiGroup.h"
#include "game/scenes/EntityTemplates.h"
#include "game/ui/EntityMgr.h"
#include "game/ui/PopupTextCtrl.h"
#include "game/ui/PopupTextCtrlUI.h"
#include "tests/game/PopupWorld.h"

namespace lumenhall {
namespace {

using engine::Vec3;
using testing::PopupWorld;

constexpr float kEps = 1e-4f;
constexpr Vec3 kStart{1, 2, 3};
constexpr float kPlateAlpha = 0.6f;  // the default template's background plate

// A 3D popup from the default template, under the container at kStart.
struct Popup3D {
    explicit Popup3D(PopupWorld& w)
        : object(w.world.runtime().instantiate(popupTextTemplate(), w.container)),
          ctrl(*object.getComponent<PopupTextCtrl>()),
          ref(&object) {
        object.transform().setLocalPosition(kStart);
    }
    Vec3 pos() const { return object.transform().localPosition(); }
    float scale() const { return object.transform().localScale().x; }
    float textAlpha() const { return ctrl.thisText->color.a; }
    float bgAlpha() const { return ctrl.bgSpr->color.a; }

    engine::Object& object;
    PopupTextCtrl& ctrl;
    engine::Ref<engine::Object> ref;
};

TEST(PopupTextCtrl, NormalSpringsRisesAndFadesThenIsGoneAfterItsLifetime) {
    PopupWorld w;
    Popup3D p(w);
    p.ctrl.setPopup("+120", PopupType::Normal, 0);
    EXPECT_EQ(p.ctrl.thisText->text(), "+120");
    EXPECT_FLOAT_EQ(p.ctrl.thisText->fontSize(), 44);  // 0 keeps the template's size

    w.world.frames(1);
    EXPECT_GT(p.scale(), 1.2f);  // sprung out at once
    EXPECT_LE(p.scale(), 1.5f + kEps);
    w.world.frames(5);  // 0.2 s: the spring has settled
    EXPECT_NEAR(p.scale(), 1, kEps);

    struct Sample {
        int frame;
        float t;
    };
    int at = 6;
    for (Sample s : {Sample{15, 0.5f}, Sample{24, 0.8f}, Sample{29, 29 / 30.0f}}) {
        w.world.frames(s.frame - at);
        at = s.frame;
        ASSERT_TRUE(p.ref) << s.t;
        Vec3 want = kStart + Vec3{0, 0.6f, 0} * PopupWorld::outExpo(s.t);
        EXPECT_NEAR(p.pos().x, want.x, kEps) << s.t;
        EXPECT_NEAR(p.pos().y, want.y, kEps) << s.t;
        EXPECT_NEAR(p.pos().z, want.z, kEps) << s.t;
        EXPECT_NEAR(p.textAlpha(), 1 - PopupWorld::inExpo(s.t), kEps) << s.t;
        EXPECT_NEAR(p.bgAlpha(), kPlateAlpha * (1 - PopupWorld::inExpo(s.t)), kEps) << s.t;
    }
    w.world.frames(1);  // one second
    EXPECT_FALSE(p.ref);
}

struct SideJump {
    const char* name;
    PopupType type;
    float dxMin, dxMax;
};

class PopupSideJump : public ::testing::TestWithParam<SideJump> {};

TEST_P(PopupSideJump, HopsDownToOneSideFadesToAThirdAndIsGoneAfterItsLifetime) {
    PopupWorld w;
    // Several at once, so each draws its own hop.
    std::vector<Popup3D> popups;
    for (int i = 0; i < 12; ++i) {
        popups.emplace_back(w);
        popups.back().ctrl.setPopup("+5", GetParam().type, 30);
    }
    EXPECT_FLOAT_EQ(popups[0].ctrl.thisText->fontSize(), 30);

    w.world.frames(6);  // 0.2 s: the spring is over
    for (const Popup3D& p : popups) EXPECT_NEAR(p.scale(), 1, kEps);
    w.world.frames(3);  // 0.3 s: the top of the hop, halfway along
    std::vector<Vec3> mids;
    for (const Popup3D& p : popups) mids.push_back(p.pos());
    w.world.frames(9);  // 0.6 s: landed
    std::vector<Vec3> lands;
    for (std::size_t i = 0; i < popups.size(); ++i) {
        const Popup3D& p = popups[i];
        Vec3 land = p.pos(), mid = mids[i];
        lands.push_back(land);
        float dx = land.x - kStart.x, dy = land.y - kStart.y;
        EXPECT_GE(dx, GetParam().dxMin);
        EXPECT_LE(dx, GetParam().dxMax);
        EXPECT_GE(dy, -1 - kEps);
        EXPECT_LE(dy, -0.5f + kEps);
        EXPECT_NEAR(land.z, kStart.z, kEps);
        EXPECT_NEAR(mid.x, kStart.x + dx / 2, kEps);
        float height = mid.y - (kStart.y + dy / 2);
        EXPECT_GE(height, 1 - kEps);
        EXPECT_LE(height, 2 + kEps);
        EXPECT_NEAR(p.textAlpha(), 0.3f, kEps);
        EXPECT_NEAR(p.bgAlpha(), kPlateAlpha * (1 - PopupWorld::inExpo(0.6f)), kEps);
    }
    EXPECT_NE(lands[0].x, lands[1].x);

    w.world.frames(11);  // 29 frames: resting where they landed, the text at a third
    for (std::size_t i = 0; i < popups.size(); ++i) {
        const Popup3D& p = popups[i];
        ASSERT_TRUE(p.ref);
        EXPECT_NEAR(p.pos().x, lands[i].x, kEps);
        EXPECT_NEAR(p.pos().y, lands[i].y, kEps);
        EXPECT_NEAR(p.textAlpha(), 0.3f, kEps);
        EXPECT_NEAR(p.bgAlpha(), kPlateAlpha * (1 - PopupWorld::inExpo(29 / 30.0f)), kEps);
    }
    w.world.frames(1);
    for (const Popup3D& p : popups) EXPECT_FALSE(p.ref);
}

INSTANTIATE_TEST_SUITE_P(Sides, PopupSideJump,
                         ::testing::Values(SideJump{"Right", PopupType::JumpToRight, 0, 4},
                                           SideJump{"Left", PopupType::JumpToLeft, -4, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PopupTextCtrl, JumpTypeOnlySetsTheTextAndStays) {
    PopupWorld w;
    Popup3D p(w);
    p.ctrl.setPopup("stay", PopupType::Jump, 0);
    w.world.seconds(3);
    ASSERT_TRUE(p.ref);
    EXPECT_EQ(p.ctrl.thisText->text(), "stay");
    EXPECT_EQ(p.pos(), kStart);
    EXPECT_EQ(p.scale(), 1);
    EXPECT_EQ(p.textAlpha(), 1);
}

TEST(PopupTextCtrl, SetPopupJumpWaitsThenHopsUpAndIsGoneWhenItLands) {
    PopupWorld w;
    Popup3D p(w);
    p.ctrl.setPopupJump("+9", 0.5f);
    w.world.frames(14);  // the wait: nothing moves
    EXPECT_EQ(p.pos(), kStart);
    EXPECT_EQ(p.scale(), 1);
    EXPECT_EQ(p.textAlpha(), 1);

    w.world.frames(7);  // halfway through the 0.4 s hop
    Vec3 half = p.pos() - kStart;
    EXPECT_NEAR(p.textAlpha(), 1 - 0.7f * PopupWorld::inExpo(0.5f), kEps);
    w.world.frames(3);  // three quarters
    Vec3 threeQuarters = p.pos() - kStart;
    // On a hop of (dx, dy) peaking h above the line: half = (dx/2, dy/2 + h),
    // three quarters = (3dx/4, 3dy/4 + 3h/4).
    float dx = 2 * half.x;
    float dy = (threeQuarters.y - 0.75f * half.y) / 0.375f;
    float h = half.y - dy / 2;
    EXPECT_NEAR(threeQuarters.x, 0.75f * dx, 1e-3f);
    EXPECT_GE(dx, -32);
    EXPECT_LE(dx, 32);
    EXPECT_GE(dy, 16 - 1e-2f);
    EXPECT_LE(dy, 32 + 1e-2f);
    EXPECT_GE(h, 1 - 1e-2f);
    EXPECT_LE(h, 4 + 1e-2f);
    EXPECT_EQ(p.bgAlpha(), kPlateAlpha);  // the plate does not fade in this hop

    w.world.frames(2);  // 26 frames
    ASSERT_TRUE(p.ref);
    w.world.frames(1);  // 0.5 + 0.4 s: landed and gone
    EXPECT_FALSE(p.ref);
}

struct UiDelay {
    const char* name;
    float delay;
    int delayFrames;
};

class PopupUiFade : public ::testing::TestWithParam<UiDelay> {};

TEST_P(PopupUiFade, StandsForItsDelayThenRisesAtOnceFadesLateAndIsGone) {
    PopupWorld w;
    EntityMgr* entity = EntityMgr::Instance();
    engine::Object& obj =
        entity->tInstantiateTemplate("popup", entity->popupUITemplates.at(0), w.container);
    auto& popup = *obj.getComponent<PopupTextCtrlUI>();
    engine::Ref<engine::Object> ref(&obj);
    engine::Transform& label = popup.thisText->transform();
    const Vec3 rest = label.localPosition();
    popup.setPopup("+1.20a", GetParam().delay, 0);
    EXPECT_EQ(popup.thisText->text(), "+1.20a");

    if (GetParam().delayFrames > 0) {
        w.world.frames(GetParam().delayFrames - 1);  // the last frame of the wait
        EXPECT_EQ(popup.thisCG->alpha, 1);
        EXPECT_EQ(label.localPosition(), rest);
        w.world.frames(1);
    }

    w.world.frames(6);  // 0.2 s in: most of the rise done, hardly faded
    EXPECT_NEAR(label.localPosition().y, rest.y + 0.5f * PopupWorld::outExpo(0.2f), kEps);
    EXPECT_GT(label.localPosition().y, rest.y + 0.35f);
    EXPECT_GT(popup.thisCG->alpha, 0.99f);
    w.world.frames(9);  // halfway
    EXPECT_NEAR(label.localPosition().y, rest.y + 0.5f * PopupWorld::outExpo(0.5f), kEps);
    EXPECT_NEAR(label.localPosition().x, rest.x, kEps);
    EXPECT_NEAR(popup.thisCG->alpha, 1 - PopupWorld::inExpo(0.5f), kEps);
    w.world.frames(14);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(popup.thisCG->alpha, 1 - PopupWorld::inExpo(29 / 30.0f), kEps);
    w.world.frames(1);  // delay + lifeTime
    EXPECT_FALSE(ref);
}

INSTANTIATE_TEST_SUITE_P(Delays, PopupUiFade,
                         ::testing::Values(UiDelay{"AtOnce", 0, 0},
                                           UiDelay{"HalfASecond", 0.5f, 15}),
                         [](const auto& p) { return std::string(p.param.name); });

// The amount sits on a dark plate as wide as itself, over a dark copy of its text without
// the icon; plate and copy pop in and rise with it.
TEST(PopupTextCtrlUI, TheAmountsPlateFitsItsTextAndRisesWithItOverAnIconlessShadow) {
    PopupWorld w;
    EntityMgr* entity = EntityMgr::Instance();
    PopupTextCtrlUI* small = entity->createPopupUI(0, w.container, {}, "<sprite=0>5");
    PopupTextCtrlUI* large = entity->createPopupUI(0, w.container, {}, "<sprite=0>123.45a");
    ASSERT_TRUE(small && large && small->plate && small->shadowText);
    const float font = small->thisText->fontSize();
    const float smallW = small->plate->sizeDelta().x;
    const float largeW = large->plate->sizeDelta().x;
    // Room for the icon and the figure, and six more characters of at least a third of a font.
    EXPECT_GT(smallW, 2 * font);
    EXPECT_GT(largeW, smallW + 6 * font / 3);
    EXPECT_LT(largeW, smallW + 6 * font);

    // The copy has the same text and layout, its icon fully transparent.
    const auto spans = engine::RichText::parse(large->shadowText->text(), {}, font);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].kind, engine::RichText::Kind::Sprite);
    EXPECT_TRUE(spans[0].hasColor);
    EXPECT_EQ(spans[0].color.a, 0);
    EXPECT_EQ(spans[1].text, U"123.45a");
    EXPECT_EQ(large->shadowText->fontSize(), font);

    engine::Transform& text = large->thisText->transform();
    engine::Transform& plate = large->plate->transform();
    engine::Transform& shadow = large->shadowText->transform();
    const Vec3 textStart = text.localPosition();
    const Vec3 plateStart = plate.localPosition();
    const Vec3 shadowStart = shadow.localPosition();
    EXPECT_LT(large->object().transform().localScale().x, 1);  // popping in
    w.world.frames(15);
    EXPECT_NEAR(large->object().transform().localScale().x, 1, kEps);
    const float rise = text.localPosition().y - textStart.y;
    EXPECT_GT(rise, 0.4f);
    EXPECT_NEAR(plate.localPosition().y - plateStart.y, rise, kEps);
    EXPECT_NEAR(shadow.localPosition().y - shadowStart.y, rise, kEps);
}

}  // namespace
}  // namespace lumenhall
