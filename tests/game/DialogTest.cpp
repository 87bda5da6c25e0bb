// The panels that tell the player something, on the interface as the game
// builds it: the dialog that waits for OK, the passing message, the goal
// panel that slides in and out, the full-screen fade, and blinking text.
// Taps go through the runtime's input like a finger's.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGroup.h"
#include "game/ui/DialogPnlCtrl.h"
#include "game/ui/FadeInOutAnim.h"
#include "game/ui/FadePnlCtrl.h"
#include "game/ui/MissionPnlCtrl.h"
#include "game/ui/MsgPnlCtrl.h"
#include "game/ui/ViewMgr.h"
#include "tests/game/EconomyScene.h"
#include "tests/game/ShownPanels.h"
#include "tests/support/TempDir.h"
#include "tests/support/Touch.h"

namespace lumenhall {
namespace {

using engine::Vec2;
using Journal = std::vector<std::string>;
using testing::EconomyScene;
using testing::shownDialog;
using testing::shownMsg;

constexpr float kEps = 1e-3f;

// The economy's scene with the interface's panels, the fixed labels filled, a 540 x 960 view.
struct Panels : ::testing::Test {
    testing::TempDir dir;
    EconomyScene world{dir.path()};
    ViewMgr& view = world.view();
    engine::Runtime& rt = world.runtime();

    void SetUp() override {
        world.load();
        view.OnLoad();
    }

    Vec2 centreOf(const engine::Object& o) { return testing::centreOf(rt, o); }
    void tap(Vec2 at) { testing::tap(rt, at, EconomyScene::kFrame); }
    void tapOk() { tap(centreOf(view.dialogPnl->okBtn->object())); }
    // Whatever would take a touch at `at`: the topmost UI element there, or none.
    engine::Object* touchedAt(Vec2 at) {
        engine::Canvas::updateAll(rt);
        return rt.eventSystem().raycastUi(at);
    }
};

// ---- the dialog ----

TEST_F(Panels, ADialogShowsItsLocalisedTextAndRunsItsCallbackOnlyWhenOkIsTapped) {
    int oks = 0;
    view.showDialogFromId("shard_not_enough", [&] { ++oks; });
    EXPECT_EQ(shownDialog(), world.mst().GetText("shard_not_enough"));
    EXPECT_EQ(view.dialogPnl->okBtn->object().getComponentInChildren<engine::Label>()->text(),
              world.mst().GetText("ui_ok"));

    world.seconds(2);
    tap({270, 900});  // on the dimmed screen, away from OK
    EXPECT_EQ(oks, 0);
    EXPECT_TRUE(shownDialog());

    tapOk();
    EXPECT_EQ(oks, 1);
    EXPECT_FALSE(shownDialog());
    tapOk();  // nothing is there any more
    EXPECT_EQ(oks, 1);
}

TEST_F(Panels, AFormattedDialogFillsItsPlaceholdersAndOkOnlyClosesIt) {
    view.showDialogFromIdFormat("back_to_game", {"12,345", "678"});
    const std::optional<std::string> text = shownDialog();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, world.mst().GetTextFormat("back_to_game", {"12,345", "678"}));
    EXPECT_NE(text->find("12,345"), std::string::npos);
    EXPECT_NE(text->find("<sprite=1>678"), std::string::npos);
    EXPECT_TRUE(view.dialogPnl->callback.empty());
    tapOk();
    EXPECT_FALSE(shownDialog());
}

TEST_F(Panels, TwoDialogsBeforeOkShowTheSecondTextAndOkRunsBothCallbacksInOrder) {
    Journal journal;
    view.showDialog("first", [&] { journal.push_back("A"); });
    view.showDialog("second", [&] { journal.push_back("B"); });
    EXPECT_EQ(shownDialog(), "second");
    tapOk();
    EXPECT_EQ(journal, (Journal{"A", "B"}));
    EXPECT_FALSE(shownDialog());
}

// The next dialog a callback shows stays up: OK closes the dialog before its callbacks run.
TEST_F(Panels, ADialogShownByAnOkCallbackStaysUpWithItsOwnCallback) {
    Journal journal;
    view.showDialog("first", [&] {
        journal.push_back("A");
        view.showDialog("next", [&] { journal.push_back("B"); });
    });
    tapOk();
    EXPECT_EQ(journal, Journal{"A"});
    EXPECT_EQ(shownDialog(), "next");
    tapOk();
    EXPECT_EQ(journal, (Journal{"A", "B"}));
    EXPECT_FALSE(shownDialog());
}

TEST_F(Panels, ADialogClosedWithoutOkDropsItsCallbacks) {
    int oks = 0;
    view.showDialog("first", [&] { ++oks; });
    view.dialogPnl->closePnl();
    EXPECT_FALSE(shownDialog());
    view.showDialog("second", nullptr);
    tapOk();
    EXPECT_EQ(oks, 0);
}

TEST_F(Panels, WhileADialogShowsNothingBeneathItTakesATouch) {
    const Vec2 top = centreOf(*view.currencyPnl->object().find("Plate"));
    EXPECT_EQ(touchedAt(top)->name(), "CurrencyPnl");
    view.showDialog("hello", nullptr);
    EXPECT_EQ(touchedAt(top)->name(), "Dim");
    EXPECT_EQ(touchedAt({20, 20})->name(), "Dim");
}

// ---- the passing message ----

struct MsgMoment {
    double at;  // seconds after showMsg
    bool shown;
    bool blocks;
    float scaleMin, scaleMax;
    float alphaMin, alphaMax;
    float yMin, yMax;  // the background's local y (it drifts to -16)
};

TEST_F(Panels, AMessagePopsUpStaysThreeSecondsThenDriftsDownFadingAndHides) {
    MsgPnlCtrl& msg = *view.msgPnl;
    view.showMsgFromIdFormat("tutorial_visitor_add", {"6"});
    EXPECT_EQ(shownMsg(), world.mst().GetTextFormat("tutorial_visitor_add", {"6"}));
    const MsgMoment moments[] = {
        {0.0, true, true, 0.1f, 0.1f, 0, 0, 0, 0},             // popping up from a tenth
        {0.05, true, true, 0.11f, 0.99f, 0.01f, 0.99f, 0, 0},  // growing and fading in
        {0.25, true, true, 1, 1, 1, 1, 0, 0},                  // fully there
        {3.15, true, true, 1, 1, 1, 1, 0, 0},                  // three seconds after the fade-in
        {3.3, true, true, 1, 1, 0.01f, 0.99f, -15.9f, -0.1f},  // drifting and fading
        {3.5, true, true, 1, 1, 0, 0, -15.9f, -0.1f},          // transparent, still drifting
        {3.65, false, false, 1, 1, 0, 0, -16, -16},            // gone
    };
    double now = 0;
    for (const MsgMoment& m : moments) {
        world.seconds(m.at - now);
        now = m.at;
        SCOPED_TRACE("at " + std::to_string(m.at) + " s");
        const engine::Transform& bg = msg.bgImg->transform();
        EXPECT_EQ(shownMsg().has_value(), m.shown);
        EXPECT_EQ(msg.thisCG->blocksRaycasts, m.blocks);
        EXPECT_GE(bg.localScale().x, m.scaleMin - kEps);
        EXPECT_LE(bg.localScale().x, m.scaleMax + kEps);
        EXPECT_GE(msg.thisCG->alpha, m.alphaMin - kEps);
        EXPECT_LE(msg.thisCG->alpha, m.alphaMax + kEps);
        EXPECT_GE(bg.localPosition().y, m.yMin - kEps);
        EXPECT_LE(bg.localPosition().y, m.yMax + kEps);
    }
}

TEST_F(Panels, ANewMessageCutsTheOldOneShortAndPopsUpAfresh) {
    MsgPnlCtrl& msg = *view.msgPnl;
    view.showMsg("first");
    world.seconds(3.3);  // the first is drifting away
    view.showMsg("second");
    EXPECT_EQ(shownMsg(), "second");
    EXPECT_FLOAT_EQ(msg.bgImg->transform().localScale().x, MsgPnlCtrl::kPopScale);
    EXPECT_FLOAT_EQ(msg.bgImg->transform().localPosition().y, 0);
    EXPECT_FLOAT_EQ(msg.thisCG->alpha, 0);  // the old one's end, not its fade-out
    world.seconds(3.3);
    EXPECT_EQ(shownMsg(), "second");  // its own full time, from its own start
    world.seconds(0.4);
    EXPECT_FALSE(shownMsg());
}

TEST_F(Panels, TouchingAMessageDuringItsPopUpHidesItAndLetsTouchesThrough) {
    view.showMsg("tap me");
    world.frames(2);
    const Vec2 at = centreOf(*view.msgPnl->object().find("bgImg"));
    ASSERT_EQ(touchedAt(at), view.msgPnl->object().find("bgImg"));
    rt.input().push(engine::PointerEvent{engine::PointerEvent::Type::Down, 0, at});
    world.frames(1);
    EXPECT_FALSE(shownMsg());
    EXPECT_FALSE(view.msgPnl->thisCG->blocksRaycasts);
    EXPECT_EQ(touchedAt(at), nullptr);
    view.msgPnl->hidePnl();  // nothing showing: nothing happens
    EXPECT_FALSE(shownMsg());
}

// ---- the goal panel ----

TEST_F(Panels, TheGoalSlidesInStaysAndSlidesOutBeforeItEmptiesAndHides) {
    MissionPnlCtrl& mission = *view.missionPnl;
    auto y = [&] { return mission.missionBgImg->anchoredPosition().y; };
    view.showMissionPnl("Raise the planet to level 5");
    EXPECT_TRUE(mission.IsActive());
    EXPECT_EQ(mission.missionText->text(), "Raise the planet to level 5");
    EXPECT_FLOAT_EQ(y(), mission.hidePosY);
    world.seconds(0.2);
    EXPECT_GT(y(), 0);
    EXPECT_LT(y(), mission.hidePosY);
    world.seconds(0.25);
    EXPECT_FLOAT_EQ(y(), 0);

    view.hideMissionPnl();
    world.seconds(0.2);
    EXPECT_TRUE(mission.IsActive());  // on its way out, the goal still readable
    EXPECT_EQ(mission.missionText->text(), "Raise the planet to level 5");
    world.seconds(0.25);
    EXPECT_FLOAT_EQ(y(), mission.hidePosY);
    EXPECT_FALSE(mission.IsActive());
    EXPECT_EQ(mission.missionText->text(), "");
}

// Closing one goal and posting the next at once (as a tutorial step does) shows the next.
TEST_F(Panels, AGoalPostedWhileTheLastSlidesOutStaysShown) {
    MissionPnlCtrl& mission = *view.missionPnl;
    view.showMissionPnl("first goal");
    world.seconds(0.5);
    view.hideMissionPnl();
    world.seconds(0.1);
    view.showMissionPnl("next goal");
    world.seconds(1);
    EXPECT_TRUE(mission.IsActive());
    EXPECT_EQ(mission.missionText->text(), "next goal");
    EXPECT_FLOAT_EQ(mission.missionBgImg->anchoredPosition().y, 0);
}

// ---- the fade ----

TEST_F(Panels, AFadeCoversRunsItsCallbackWhenCoveredAndUncovers) {
    FadePnlCtrl& fade = *view.fadePnl;
    std::vector<int> coveredAt;  // frames (from the start of the fade) of the callback
    float alphaWhenCovered = -1;
    int frame = 0;
    fade.setPnl([&] {
        coveredAt.push_back(frame);
        alphaWhenCovered = fade.thisCG->alpha;
    });
    EXPECT_TRUE(fade.object().activeSelf());
    EXPECT_EQ(touchedAt({270, 480}), &fade.object());  // every touch, from the start
    std::vector<float> alpha{fade.thisCG->alpha};
    std::vector<bool> active{true};
    for (frame = 1; frame <= 70; ++frame) {
        world.frames(1);
        alpha.push_back(fade.thisCG->alpha);
        active.push_back(fade.object().activeSelf());
    }
    // fadeSpeed (1 s) in, the callback, 0.2 s covered, 1 s out: 2.2 s, 66 frames.
    ASSERT_EQ(coveredAt.size(), 1u);
    const int c = coveredAt[0];
    EXPECT_GE(c, 30);
    EXPECT_LE(c, 31);
    EXPECT_FLOAT_EQ(alphaWhenCovered, 1);
    EXPECT_GT(alpha[c - 10], 0.9f);  // OutCubic: nearly covered two thirds in
    EXPECT_LT(alpha[c - 1], 1);
    EXPECT_FLOAT_EQ(alpha[c + 5], 1);  // the short wait
    EXPECT_LT(alpha[c + 12], 1);
    EXPECT_GT(alpha[c + 12], 0.9f);  // InCubic: slow to uncover at first
    EXPECT_TRUE(active[c + 35]);
    EXPECT_FALSE(active[c + 37]);
    EXPECT_FLOAT_EQ(alpha[c + 37], 0);
    EXPECT_FALSE(fade.thisCG->blocksRaycasts);
    EXPECT_NE(touchedAt({270, 480}), &fade.object());

    frame = 0;
    fade.setPnl(nullptr);  // the kept callback runs again, at its covered moment
    for (frame = 1; frame <= 70; ++frame) world.frames(1);
    ASSERT_EQ(coveredAt.size(), 2u);
    EXPECT_EQ(coveredAt[1], c);
    EXPECT_FALSE(fade.object().activeSelf());
}

// ---- blinking ----

struct BlinkCase {
    const char* name;
    float startAlpha;
    std::vector<float> alphas;  // after each frame from the first, at 0.25 a frame
};

class Blink : public Panels, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(Blink, TheOpacityRampsByItsSpeedEachFrameAndTurnsAtTheEnds) {
    const BlinkCase& c = GetParam();
    engine::Object& o = rt.scenes().findLoaded("Economy")->createObject("Blinking");
    o.addComponent<engine::RectTransform>();
    auto& image = o.addComponent<engine::Image>();
    image.color = {0.2f, 0.4f, 0.6f, c.startAlpha};
    auto& blink = o.addComponent<FadeInOutAnim>();
    blink.speed = 0.25f;
    std::vector<float> seen;
    for (std::size_t i = 0; i < c.alphas.size(); ++i) {
        world.frames(1);
        seen.push_back(image.color.a);
    }
    for (std::size_t i = 0; i < c.alphas.size(); ++i)
        EXPECT_NEAR(seen[i], c.alphas[i], kEps) << "frame " << i;
    EXPECT_FLOAT_EQ(image.color.b, 0.6f);  // the colour stays
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Blink,
    ::testing::Values(BlinkCase{"TransparentFadesInFirst", 0, {0.25f, 0.5f, 0.75f, 1, 0.75f}},
                      BlinkCase{"OpaqueFadesOutFirst", 1, {0.75f, 0.5f, 0.25f, 0, 0.25f}},
                      BlinkCase{"HalfFadesOutFirst", 0.6f, {0.35f, 0.1f, 0, 0.25f, 0.5f}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace lumenhall
