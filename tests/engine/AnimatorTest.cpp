/*
 * Drives an Animator through scene steps and checks what it leaves on the objects (position,
 * scale, alpha, colour) and which names it reports. The fixture builds one menu whose states cover
 * a missing clip, two slides that play once and a looping pulse, linked by triggers and by a
 * follow-on state. Tests steer it by trigger, by direct play or by sampling, then read the
 * transforms back. Key values and step lengths are picked so that expected numbers follow from
 * linear interpolation between two keys.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneTestBed.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiGroup.h"

namespace {

using namespace engine;
using namespace enginetest;

// A menu group that slides open and closed, with an idle pulse on a child icon.
struct AnimatorTest : SceneTestBed {
    Object* menu = nullptr;
    Animator* anim = nullptr;
    std::vector<std::string> ended;
    // Declared after ended, so it is destroyed before the vector that its callback writes to.
    Subscription sub;

    void SetUp() override {
        SceneTestBed::SetUp();
        menu = &make("MainMenu");
        make("Icon", menu);
        auto open = std::make_shared<AnimationClip>("MainOpen", 0.5f);
        open->track("", AnimatedProperty::LocalPosition,
                    {{0, key3({-300, 0, 0})}, {0.5f, key3({0, 0, 0})}});
        open->track("Icon", AnimatedProperty::LocalScale,
                    {{0, key3({0, 0, 0})}, {0.5f, key3({1, 1, 1})}});
        auto close = std::make_shared<AnimationClip>("MainClose", 0.5f);
        close->track("", AnimatedProperty::LocalPosition,
                     {{0, key3({0, 0, 0})}, {0.5f, key3({-300, 0, 0})}});
        auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
        idle->track("Icon", AnimatedProperty::LocalScale,
                    {{0, key3({1, 1, 1})}, {0.5f, key3({1.2f, 1.2f, 1.2f})}, {1, key3({1, 1, 1})}});
        idle->events.push_back({0.25f, "beat"});
        anim = &menu->addComponent<Animator>();
        // Closed is the first state added and has no clip. The animator rests in it after its
        // first update; until then currentState() is the empty string.
        anim->addState({"Closed", nullptr, 1, ""});
        // The last field names the follow-on state: when Open reaches its end, Idle starts without
        // a trigger.
        anim->addState({"Open", open, 1, "Idle"});
        anim->addState({"Idle", idle, 1, ""});
        anim->addState({"Close", close, 1, ""});
        anim->addTransition("Closed", "MainOpen", "Open");
        anim->addTransition("", "MainClose", "Close");
        sub = anim->onStateEnded.subscribe([this](const std::string& s) { ended.push_back(s); });
    }

    float x() const { return menu->transform().localPosition().x; }
    float iconScale() const { return menu->find("Icon")->transform().localScale().x; }
};

TEST_F(AnimatorTest, ATriggerStartsItsStateWhichPlaysToItsEndAndMovesOn) {
    frames();
    EXPECT_EQ(anim->currentState(), "Closed");
    anim->setTrigger("MainOpen");
    frames();  // the transition frame shows the first key
    EXPECT_EQ(anim->currentState(), "Open");
    EXPECT_FALSE(anim->isTriggerSet("MainOpen"));
    EXPECT_FLOAT_EQ(x(), -300);
    // Half of the 0.5 s clip: x is -300 + 0.5 * 300 = -150. This holds because the transition
    // frame used up no clip time.
    rt.step(0.25f);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(x(), -150);
    EXPECT_FLOAT_EQ(iconScale(), 0.5f);
    rt.step(0.25f);
    EXPECT_EQ(ended, (std::vector<std::string>{"Open"}));
    EXPECT_EQ(anim->currentState(), "Idle");
    // Idle has no track for the menu's own position, so the last value written by Open stays in
    // place.
    EXPECT_FLOAT_EQ(x(), 0);

    // A trigger with no transition from here waits until one exists.
    anim->setTrigger("MainOpen");
    frames();
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_TRUE(anim->isTriggerSet("MainOpen"));
    // Clear the waiting trigger so that MainClose is the one request pending on the next frame.
    anim->resetTrigger("MainOpen");
    anim->setTrigger("MainClose");  // from any state
    frames();
    EXPECT_EQ(anim->currentState(), "Close");
}

TEST_F(AnimatorTest, ALoopingStateWrapsAndReportsEachLoopAndItsEvents) {
    std::vector<std::string> events;
    auto s = anim->onAnimationEvent.subscribe([&](const std::string& e) { events.push_back(e); });
    anim->play("Idle");
    rt.step(0.5f);
    EXPECT_FLOAT_EQ(iconScale(), 1.2f);
    // The wrapped time of 0.25 s is halfway between the keys at 0 and 0.5 s, so the scale is 1 +
    // 0.5 * 0.2 = 1.1. normalizedTime() is not wrapped. The second beat fires although the step
    // lands exactly on its time.
    rt.step(0.75f);  // 1.25 s: a quarter into the second loop
    EXPECT_FLOAT_EQ(iconScale(), 1.1f);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.25f);
    EXPECT_EQ(ended, (std::vector<std::string>{"Idle"}));
    EXPECT_EQ(events, (std::vector<std::string>{"beat", "beat"}));
}

TEST_F(AnimatorTest, SamplingShowsAStateAtANormalisedTimeAndStaysStopped) {
    // 0.2 of the 0.5 s clip is 0.1 s, so x is -300 + 0.2 * 300 = -240, written at once without a
    // frame.
    anim->sample("Open", 0.2f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(x(), -240);
    frames(5);
    EXPECT_FLOAT_EQ(x(), -240);
    // Sampling the very end shows the last key but does not count as the state ending.
    anim->sample("Open", 1.0f);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_TRUE(ended.empty());
}

TEST_F(AnimatorTest, UiPropertiesAndStepTracksAnimate) {
    Object& panel = make("panel");
    panel.addComponent<RectTransform>(Vec2{100, 100});
    auto& group = panel.addComponent<UiGroup>();
    auto& image = panel.addComponent<Image>();
    auto clip = std::make_shared<AnimationClip>("fade", 1.0f);
    clip->track("", AnimatedProperty::GroupAlpha, {{0, key1(0)}, {1, key1(1)}});
    clip->track("", AnimatedProperty::GraphicColor,
                {{0, keyColor({1, 0, 0, 1})}, {1, keyColor({0, 0, 1, 1})}});
    auto& active = clip->track("", AnimatedProperty::AnchoredPosition,
                               {{0, key3({0, 0, 0})}, {1, key3({10, 20, 0})}});
    // A step track holds its earlier key until the next key's time: still (0, 0) at 0.5, then (10,
    // 20) at 1.0, where a blend would have given (5, 10) halfway.
    active.step = true;
    auto& a = panel.addComponent<Animator>();
    a.addState({"fade", clip, 1, ""});
    a.sample("fade", 0.5f);
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    EXPECT_EQ(image.color, (Color{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(panel.getComponent<RectTransform>()->anchoredPosition(), (Vec2{0, 0}));
    a.sample("fade", 1.0f);
    EXPECT_EQ(panel.getComponent<RectTransform>()->anchoredPosition(), (Vec2{10, 20}));
}

TEST_F(AnimatorTest, AnUnknownStateIsLoggedAndChangesNothing) {
    LogCapture capture;
    anim->play("Missing");
    EXPECT_TRUE(capture.has("Animator on MainMenu: no state \"Missing\""));
    // No frame has run, so not even Closed has been entered.
    EXPECT_EQ(anim->currentState(), "");
}

}  // namespace
