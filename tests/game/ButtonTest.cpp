// The game's buttons under a player's finger: what their streams publish, how
// they swell and spring back, long presses, badges and the page counter.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ui/BadgeImpl.h"
#include "game/ui/BtnAnim.h"
#include "game/ui/BtnBase.h"
#include "game/ui/ChangePageImpl.h"
#include "game/ui/LongPressImpl.h"
#include "game/ui/MainMenuBtnCtrl.h"
#include "game/ui/SubMenuBtnCtrl.h"
#include "game/ui/UpgradeBtnCtrl.h"
#include "tests/engine/SceneTestBed.h"

namespace lumenhall {
namespace {

using engine::Vec2;
using Journal = std::vector<std::string>;

// The 540 x 960 view: its centre is on the button, the point above is off it.
constexpr Vec2 kOnButton{270, 480};
// The button reaches 200 above the centre, to y 680, and at its swollen scale of 1.1 to y 700, so
// 800 is clear of it in both states.
constexpr Vec2 kOffButton{270, 800};
constexpr float kEps = 1e-4f;

// Cases print as their names.
template <class Case>
requires requires(const Case& c) {
    // Limits the template to case types with a name, so PageCase, which has none, needs its own
    // PrintTo further down.
    c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// One 400 x 400 button at the centre of a screen-space canvas; the finger is pointer 0.
struct ButtonBed : enginetest::SceneTestBed {
    engine::Object* button = nullptr;
    // Holds the subscriptions for the length of a test. Their callbacks refer to locals of the
    // test body, so no frame may run between the end of the body and TearDown.
    std::vector<engine::Subscription> subs;
    int64_t pressFrame = 0;

    void SetUp() override {
        SceneTestBed::SetUp();
        button = &rect("Btn", screenCanvas(), {0, 0}, {400, 400});
        button->addComponent<engine::Image>();
    }
    void TearDown() override {
        for (auto& s : subs) s.dispose();
    }

    // All three streams write to one journal, so it records the order between them as well as the
    // number of events. The journal is captured by reference and has to outlive the last frame.
    void journalOf(BtnBase& btn, Journal& journal) {
        subs.push_back(btn.OnEnter().subscribe([&](engine::Unit) { journal.push_back("press"); }));
        subs.push_back(btn.OnExit().subscribe([&](engine::Unit) { journal.push_back("release"); }));
        subs.push_back(btn.OnClick().subscribe([&](engine::Unit) { journal.push_back("click"); }));
    }
    // The frames (counted from the last press) in which `stream` published.
    void framesOf(const engine::Observable<engine::Unit>& stream, std::vector<int64_t>& out) {
        subs.push_back(stream.subscribe([&](engine::Unit) { out.push_back(sincePress()); }));
    }
    // Presses on the button; the press is seen in the frame this steps.
    void pressButton(float dt = enginetest::kDt) {
        press(kOnButton);
        // Set before the step, because the callbacks run during it: the frame about to be stepped
        // is number frameCount + 1, so sincePress() gives 0 for whatever the press itself
        // publishes.
        pressFrame = rt.time().frameCount + 1;
        rt.step(dt);
    }
    int64_t sincePress() const { return rt.time().frameCount - pressFrame; }
    // Like frames(), but with a chosen frame length, for the tests that run at 60 frames per
    // second.
    void steps(int n, float dt) {
        for (int i = 0; i < n; ++i) rt.step(dt);
    }
    float scale() const { return button->transform().localScale().x; }
};

// ---- BtnBase streams ----

struct TouchCase {
    const char* name;
    bool interactable;
    // The finger leaves the button before it is lifted, so the lift happens outside.
    bool dragOff;
    Journal expected;
};

class BtnBaseTouch : public ButtonBed, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(BtnBaseTouch, PublishesPressReleaseAndClickAsTheFingerMoves) {
    const TouchCase& c = GetParam();
    auto& btn = button->addComponent<MainMenuBtnCtrl>();
    btn.setInteractable(c.interactable);
    Journal journal;
    journalOf(btn, journal);
    press(kOnButton);
    // A frame between press, move and release lets each be seen by itself.
    frames();
    if (c.dragOff) {
        move(kOffButton);
        frames();
    }
    release(c.dragOff ? kOffButton : kOnButton);
    frames(2);
    EXPECT_EQ(journal, c.expected);
}

// A tap publishes the release before the click. A finger that leaves still gives the release, but
// no click, and a button that is not interactable publishes none of the three.
INSTANTIATE_TEST_SUITE_P(
    Cases, BtnBaseTouch,
    ::testing::Values(TouchCase{"Tap", true, false, {"press", "release", "click"}},
                      TouchCase{"DraggedOff", true, true, {"press", "release"}},
                      TouchCase{"NotInteractable", false, false, {}},
                      TouchCase{"NotInteractableDraggedOff", false, true, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ButtonBed, InitAndSetBtnHideAndShowTheButton) {
    auto& btn = button->addComponent<BtnBase>();
    btn.initBtn();
    EXPECT_FALSE(button->activeSelf());
    btn.setBtn();
    EXPECT_TRUE(button->activeSelf());
}

// ---- long presses counted in frames, at 60 frames per second ----

constexpr float kDt60 = 1.0f / 60;

// The delay of 30 and the interval of 10 are the same for each case and count frames, not seconds.
// Expected frames are counted from the press, which is frame 0.
struct LongPressCase {
    const char* name;
    bool withPress;  // OnLongPress rather than OnLongPressOnly
    int heldFrames;  // frames from the press to the release
    std::vector<int64_t> expected;
};

class BtnBaseLongPress : public ButtonBed, public ::testing::WithParamInterface<LongPressCase> {};

TEST_P(BtnBaseLongPress, RepeatsFromTheDelayOnEveryIntervalthFrameUntilTheRelease) {
    const LongPressCase& c = GetParam();
    auto& btn = button->addComponent<BtnBase>();
    std::vector<int64_t> seen;
    framesOf(c.withPress ? btn.OnLongPress(30, 10) : btn.OnLongPressOnly(30, 10), seen);

    for (int cycle = 0; cycle < 2; ++cycle) {  // the second press re-arms the stream
        seen.clear();
        pressButton(kDt60);
        // pressButton() has already stepped frame 0, so the finger is down for heldFrames frames
        // in all and the lift is seen in frame number heldFrames.
        steps(c.heldFrames - 1, kDt60);
        release(kOnButton);
        // Long enough for several more repeats, had the release not ended them.
        steps(90, kDt60);
        EXPECT_EQ(seen, c.expected) << "press " << cycle + 1;
    }
}

// Held for 60 frames, the finger is down in frames 0 to 59 and lifted in frame 60, so the repeat
// due at 60 is not published. Held for 29, the lift comes one frame before the first repeat at 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, BtnBaseLongPress,
    ::testing::Values(LongPressCase{"HeldOneSecond", true, 60, {0, 30, 40, 50}},
                      LongPressCase{"HeldOneSecondRepeatsOnly", false, 60, {30, 40, 50}},
                      LongPressCase{"ReleasedBeforeTheDelay", true, 29, {0}},
                      LongPressCase{"ReleasedBeforeTheDelayRepeatsOnly", false, 29, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ButtonBed, ALongPressStreamSharesOneSubscriptionToThePressWhileAnyoneListens) {
    auto& btn = button->addComponent<BtnBase>();
    engine::Observable<engine::Unit> stream = btn.OnLongPress(30, 10);
    int first = 0, second = 0;
    engine::Subscription a = stream.subscribe([&](engine::Unit) { ++first; });
    // Taken after the first listener has joined; the second must leave it unchanged, because both
    // hang on the stream's one subscription to the press.
    const std::size_t shared = btn.onDownSbj.subscriberCount();
    engine::Subscription b = stream.subscribe([&](engine::Unit) { ++second; });
    EXPECT_EQ(btn.onDownSbj.subscriberCount(), shared);
    pressButton(kDt60);
    steps(40, kDt60);
    EXPECT_EQ(first, 3);  // the press, frames 30 and 40
    EXPECT_EQ(second, 3);
    a.dispose();
    b.dispose();
    // The shared subscription goes away with its last listener, so nothing is left attached to the
    // button.
    EXPECT_EQ(btn.onDownSbj.subscriberCount(), 0u);
}

// While a press is held the button stops answering; lifting the finger must
// still end the repeats, or they would run on with no finger on the glass.
struct InterruptCase {
    const char* name;
    bool turnOffInteractable;  // else the button's object is deactivated
};

class BtnBaseInterrupt : public ButtonBed, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(BtnBaseInterrupt, RepeatsStopAndStayStoppedAfterTheFingerIsLifted) {
    auto& btn = button->addComponent<BtnBase>();
    std::vector<int64_t> seen;
    framesOf(btn.OnLongPress(30, 10), seen);
    pressButton(kDt60);
    // Up to frame 35, so the press and the repeat at 30 are already in the list.
    steps(35, kDt60);
    if (GetParam().turnOffInteractable) {
        btn.setInteractable(false);
    } else {
        button->setActive(false);
    }
    // On to frame 45. The repeat due at frame 40 falls in this stretch and must stay out, so the
    // repeats end at the interruption and not only at the lift.
    steps(10, kDt60);
    release(kOnButton);
    steps(2, kDt60);
    // Both are switched back on whichever case runs. The 60 frames after that would show repeats
    // coming back to life with the button.
    btn.setInteractable(true);
    button->setActive(true);
    steps(60, kDt60);
    EXPECT_EQ(seen, (std::vector<int64_t>{0, 30}));
}

INSTANTIATE_TEST_SUITE_P(Cases, BtnBaseInterrupt,
                         ::testing::Values(InterruptCase{"NotInteractable", true},
                                           InterruptCase{"Deactivated", false}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- BtnAnim ----

TEST_F(ButtonBed, APressSwellsAndLightsTheButtonAndTheReleaseSpringsItBackToGrey) {
    auto& img = *button->getComponent<engine::Image>();
    // The tint has to start at the resting grey, because the checks below expect it to run from
    // 0.5 to 1.
    img.color = BtnAnim::kRestTint;
    auto& anim = button->addComponent<BtnAnim>();
    anim.btnImg = &img;

    pressButton();  // frame 0 of the press tweens
    EXPECT_TRUE(anim.isPressed);
    frames(3);  // 0.1 s of 0.2
    const float half = engine::ease(engine::kDefaultEase, 0.5f);
    // Scale goes from 1 to 1.1 and red from 0.5 to 1 over the same 0.2 s, so halfway in time both
    // have covered the same eased share of their way.
    EXPECT_NEAR(scale(), 1 + 0.1f * half, kEps);
    EXPECT_NEAR(img.color.r, 0.5f + 0.5f * half, kEps);
    frames(3);
    EXPECT_NEAR(scale(), 1.1f, kEps);
    EXPECT_EQ(img.color, BtnAnim::kPressedTint);

    release(kOnButton);
    frames();  // frame 0 of the release tweens
    EXPECT_FALSE(anim.isPressed);
    frames(5);  // 1/3 of the 0.5 s spring
    // The elastic curve runs past its end value before it settles, so the scale can dip below 1 on
    // the way and has to be compared with the curve, not with a range.
    EXPECT_NEAR(scale(), 1.1f - 0.1f * engine::ease(engine::Ease::OutElastic, 1 / 3.0f), kEps);
    frames(1);
    EXPECT_EQ(img.color, BtnAnim::kRestTint);  // the tint takes 0.2 s, not 0.5
    // Six frames of the spring are done; nine more make 15, which is the full 0.5 s at 30 frames
    // per second.
    frames(9);
    EXPECT_NEAR(scale(), 1, kEps);
}

TEST_F(ButtonBed, APressDraggedOffIsReleasedOnExitAndTheLaterLiftDoesNothingMore) {
    auto& anim = button->addComponent<BtnAnim>();
    pressButton();
    // The full 0.2 s of the press, so the release spring starts from exactly 1.1, as the formula
    // at the end assumes.
    frames(6);
    move(kOffButton);
    frames();  // the exit starts the release spring
    EXPECT_FALSE(anim.isPressed);
    frames(4);
    release(kOffButton);
    frames(6);  // 10 frames of the spring, had the lift not started another
    // Four frames before the lift and six after it make 10 of 15. A spring started anew by the
    // lift would be only five frames along and give another scale.
    EXPECT_NEAR(scale(), 1.1f - 0.1f * engine::ease(engine::Ease::OutElastic, 10 / 15.0f), kEps);
}

TEST_F(ButtonBed, PressedAgainDuringTheReleaseSpringTheButtonStaysSwollen) {
    auto& anim = button->addComponent<BtnAnim>();
    pressButton();
    release(kOnButton);
    frames(3);
    // The first release spring has just begun here and has most of its 15 frames to go. If it kept
    // running beside the new press, it would pull the scale back to 1.
    pressButton();
    frames(20);  // past the end of the first release spring
    EXPECT_TRUE(anim.isPressed);
    EXPECT_NEAR(scale(), 1.1f, kEps);
}

TEST_F(ButtonBed, ANonInteractableButtonStillAnimatesButPublishesNothing) {
    auto& btn = button->addComponent<BtnBase>();
    // This setting silences the streams of BtnBase only; BtnAnim follows the finger regardless.
    btn.setInteractable(false);
    auto& anim = button->addComponent<BtnAnim>();  // no image: scale only
    Journal journal;
    journalOf(btn, journal);
    std::vector<int64_t> repeats;
    // With a delay of 5 and an interval of 1, a live button would publish at the press and in
    // every frame from the fifth on, so the empty list after ten frames means something.
    framesOf(btn.OnLongPress(5, 1), repeats);
    pressButton();
    frames(10);
    EXPECT_TRUE(anim.isPressed);
    EXPECT_NEAR(scale(), 1.1f, kEps);
    release(kOnButton);
    frames(20);
    EXPECT_FALSE(anim.isPressed);
    EXPECT_NEAR(scale(), 1, kEps);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(repeats.empty());
}

// ---- LongPressImpl: 0.6 s is 18 frames at 30 frames per second ----

struct HoldCase {
    const char* name;
    int heldFrames;
    std::vector<std::pair<int64_t, bool>> expected;  // (frame from the press, value)
};

class LongPressHold : public ButtonBed, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(LongPressHold, ATapPublishesFalseAtTheLiftAndAHoldTrueAtSixTenthsOfASecond) {
    const HoldCase& c = GetParam();
    auto& impl = button->addComponent<LongPressImpl>();
    std::vector<std::pair<int64_t, bool>> seen;
    subs.push_back(
        impl.OnLongPress().subscribe([&](bool v) { seen.emplace_back(sincePress(), v); }));
    // The second round shows that nothing of the first press, such as its elapsed time, carries
    // over.
    for (int cycle = 0; cycle < 2; ++cycle) {
        seen.clear();
        pressButton();
        frames(c.heldFrames - 1);
        release(kOnButton);
        frames(30);
        EXPECT_EQ(seen, c.expected) << "press " << cycle + 1;
    }
}

// Held for 18 frames, the finger is down in frames 0 to 17 and the lift is seen in frame 18, the
// very frame of the threshold; the lift wins and gives false. Held for 19, it is still down in
// frame 18, so true comes there and the lift in frame 19 adds nothing.
INSTANTIATE_TEST_SUITE_P(Cases, LongPressHold,
                         ::testing::Values(HoldCase{"Tap", 3, {{3, false}}},
                                           HoldCase{"LiftedOneFrameShort", 18, {{18, false}}},
                                           HoldCase{"HeldToTheThreshold", 19, {{18, true}}},
                                           HoldCase{"HeldLong", 60, {{18, true}}}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- BadgeImpl and SubMenuBtnCtrl ----

struct BadgeBed : enginetest::SceneTestBed {
    // The badge hangs under its own parent, so a test can hide the button without touching the
    // badge's own active flag.
    engine::Object* parent = nullptr;
    engine::Object* badgeObj = nullptr;
    BadgeImpl* badge = nullptr;

    void SetUp() override {
        SceneTestBed::SetUp();
        parent = &make("SubMenuBtn");
        badgeObj = &make("Badge", parent);
        badge = &badgeObj->addComponent<BadgeImpl>();
        badgeObj->setActive(false);
    }
    float scale() const { return badgeObj->transform().localScale().x; }
};

TEST_F(BadgeBed, AShownBadgePulsesBackAndForthOnceHowEverOftenItIsShown) {
    badge->showBadge(true);
    // Repeated on purpose: the count of one tween below shows that the second call does not start
    // another pulse on top of the first.
    badge->showBadge(true);
    EXPECT_TRUE(badgeObj->activeSelf());
    EXPECT_EQ(rt.tweens().activeCount(), 1u);
    struct Sample {
        int frame;
        float scale;
    };
    int at = 0;
    // The pulse takes 15 frames from 1 to 1.4 and 15 back. Frame 20 is therefore 5 frames into the
    // way down, frame 30 is at rest size and frame 45 is at the top of the second round.
    for (Sample s :
         {Sample{8, 1 + 0.4f * engine::ease(engine::Ease::InOutSine, 8 / 15.0f)}, Sample{15, 1.4f},
          Sample{20, 1.4f - 0.4f * engine::ease(engine::Ease::InOutSine, 5 / 15.0f)}, Sample{30, 1},
          Sample{45, 1.4f}}) {
        // Samples are given as frames since the start, so only the difference to the last one is
        // stepped; they must stay in rising order.
        frames(s.frame - at);
        at = s.frame;
        EXPECT_NEAR(scale(), s.scale, kEps) << "frame " << s.frame;
    }
    // No frame is stepped after this, so hiding has to end the tween and put the scale back by
    // itself.
    badge->showBadge(false);
    EXPECT_FALSE(badgeObj->activeSelf());
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_EQ(rt.tweens().activeCount(), 0u);
}

TEST_F(BadgeBed, ABadgeUnderAHiddenButtonPulsesOnlyWhileTheButtonIsShown) {
    parent->setActive(false);
    badge->showBadge(true);
    // The badge is on and its own flag is set, yet the hidden parent keeps it off the screen, so
    // no tween runs until the parent is shown.
    EXPECT_TRUE(badge->isOn);
    EXPECT_TRUE(badgeObj->activeSelf());
    EXPECT_EQ(rt.tweens().activeCount(), 0u);
    parent->setActive(true);
    frames(10);
    EXPECT_EQ(rt.tweens().activeCount(), 1u);
    // After about 10 of 15 frames the eased scale is near 1.3, well clear of the bound, so the
    // exact frame in which the pulse starts does not matter.
    EXPECT_GT(scale(), 1.1f);
    parent->setActive(false);
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_EQ(rt.tweens().activeCount(), 0u);
}

TEST_F(BadgeBed, ASubMenuButtonShowsAndHidesItsBadge) {
    auto& btn = parent->addComponent<SubMenuBtnCtrl>();
    btn.showBadge();  // no badge set: nothing to show
    btn.badge = badgeObj;
    btn.showBadge();
    EXPECT_TRUE(badgeObj->activeSelf());
    btn.hideBadge();
    EXPECT_FALSE(badgeObj->activeSelf());
}

// ---- UpgradeBtnCtrl ----

TEST_F(ButtonBed, AnUpgradeButtonShowsItsCostAndFaceAndStillPublishesWhenDisabled) {
    auto& btn = button->addComponent<UpgradeBtnCtrl>();
    // The label, the image and both sprites are set by hand before the first call, since
    // initBtn(), setBtn() and the two face changes work on them.
    btn.costText = &make("Cost", button).addComponent<engine::Label>("");
    btn.upgradeBtn = button->getComponent<engine::Image>();
    btn.enableSpr = std::make_shared<engine::Sprite>(engine::Sprite{"btn_on", nullptr, {}});
    btn.disableSpr = std::make_shared<engine::Sprite>(engine::Sprite{"btn_off", nullptr, {}});
    btn.initBtn();
    EXPECT_FALSE(button->activeSelf());
    btn.setBtn("<sprite=0>1.23a");
    EXPECT_TRUE(button->activeSelf());
    // The text reaches the label unchanged, with its sprite tag still in it.
    EXPECT_EQ(btn.costText->text(), "<sprite=0>1.23a");
    btn.toEnable();
    EXPECT_EQ(btn.upgradeBtn->sprite, btn.enableSpr);
    btn.toDisable();
    EXPECT_EQ(btn.upgradeBtn->sprite, btn.disableSpr);

    // The button was last put in its disabled state, which changes the sprite only. Clicks still
    // go out, so a listener gets them whichever face is shown.
    int clicks = 0;
    subs.push_back(btn.OnClick().subscribe([&](engine::Unit) { ++clicks; }));
    pressButton();
    release(kOnButton);
    frames(2);
    EXPECT_EQ(clicks, 1);
}

// ---- ChangePageImpl ----

struct PageCase {
    int from;
    int step;
    int expected;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.from << " by " << c.step;
}

class PageCounter : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageCounter, StepsWrapAroundTheThreePages) {
    ChangePageImpl pages;
    pages.crntPage = GetParam().from;
    // The step is added to the page. A result above 2 goes to 0 and one below 0 goes to 2, so 0 by
    // 5 ends on 0, where a remainder of three would give 2.
    pages.changeCrntPage(GetParam().step);
    EXPECT_EQ(pages.crntPage, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PageCounter,
                         ::testing::Values(PageCase{0, 1, 1}, PageCase{1, 1, 2},
                                           PageCase{2, 1, 0},    // past the last page
                                           PageCase{0, 5, 0},    // beyond it, to the first
                                           PageCase{2, -1, 1},   //
                                           PageCase{0, -1, 2}),  // before the first, to the last
                         [](const auto& p) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the minus sign is spelled out: 2 by -1 becomes
                             // From2ByMinus1.
                             return "From" + std::to_string(p.param.from) + "By" +
                                    (p.param.step < 0 ? "Minus" : "") +
                                    std::to_string(std::abs(p.param.step));
                         });

}  // namespace
}  // namespace lumenhall
