// The constellations in the sky: the 14-second projection show with its two
// cameras and its two sounds, what cancelling it stops and what it does not,
// and the disappear/reappear cycle clocked by the container's turn.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/VirtualCamera.h"
#include "game/camera/CameraMgr.h"
#include "game/sky/Cassiopeia.h"
#include "game/sky/SkyMgr.h"
#include "game/sky/ZodiacObjCtrl.h"
#include "game/ui/FadePnlCtrl.h"
#include "game/ui/ViewMgr.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using engine::Quat;
using engine::Vec3;
using testing::GameWorld;
using Kind = engine::RecordingAudioDevice::Kind;
using S = ZodiacStateType;

// Tests drive the first constellation through its states, either by way of SkyMgr or directly, and
// step the world's time between checks. The container's turn about the vertical axis serves as the
// clock, which setClock() can move without waiting for the real rotation.
class ZodiacSky : public ::testing::Test {
protected:
    void SetUp() override {
        world.start();
        sky = SkyMgr::Instance();
        ASSERT_NE(sky, nullptr);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the raw
        // pointers and the first list entries without checking them again.
        ASSERT_GE(sky->zodiacList.size(), 3u);
        zodiac = sky->zodiacList[0].get();
    }

    // Counts every matching request in the recording, including those made before the test began
    // its own steps. For a clip such as "click", which other parts of the game may play, a test
    // compares with a count taken beforehand.
    int oneShotsOf(const std::string& clip) {
        int count = 0;
        for (const auto& r : world.runtime().audio().recording()->requestsOf(Kind::OneShot)) {
            if (r.clip == clip) ++count;
        }
        return count;
    }
    static bool live(const engine::Ref<engine::VirtualCamera>& vcam) {
        return vcam && vcam->isLive();
    }
    static bool shown(const engine::Ref<engine::Object>& look) {
        return look && look->activeInHierarchy();
    }
    // Replaces the container's whole local rotation, so earlier turns don't add up: setClock(100)
    // after setClock(60) gives 100, not 160.
    void setClock(float degrees) {
        sky->ZodiacContainer->transform().setLocalRotation(Quat::angleAxis(degrees, Vec3::up()));
    }
    bool fading() { return ViewMgr::Instance()->fadePnl->fadeSeq.isActive(); }

    GameWorld world;
    SkyMgr* sky = nullptr;
    ZodiacObjCtrl* zodiac = nullptr;
    // The sound table of the Main scene: 1 as the light reaches the sky, 2 as the figure completes.
    const std::string sfx1 = "click", sfx2 = "meteor_chime";
};

TEST_F(ZodiacSky, TheShowRunsItsCamerasSoundsAndEndsIdleWithTheContainerTurning) {
    const int clicksBefore = oneShotsOf(sfx1);
    sky->changeStarStateTo(0, S::Appear);
    EXPECT_TRUE(zodiac->object().activeSelf());
    EXPECT_TRUE(shown(zodiac->appear));
    EXPECT_FALSE(shown(zodiac->idle));
    EXPECT_TRUE(live(zodiac->vcamZodiac));
    EXPECT_FALSE(live(zodiac->vcamZodiacZoom));
    // The zoom camera joins a frame after the first one, not within the state change itself.
    world.frames(1);
    EXPECT_TRUE(live(zodiac->vcamZodiacZoom));
    EXPECT_EQ(zodiac->appearAnim->currentState(), "Intro");

    // Each event is bracketed by a check shortly before and one shortly after. The sums give 1.9
    // and 2.1 s for the first sound, 9.4 and 9.6 s for the second, 13.9 and 14.1 s for the end,
    // plus the one frame above.
    world.seconds(1.9);
    EXPECT_EQ(oneShotsOf(sfx1), clicksBefore);
    world.seconds(0.2);
    EXPECT_EQ(oneShotsOf(sfx1), clicksBefore + 1);
    world.seconds(7.3);  // 9.4 s
    EXPECT_EQ(oneShotsOf(sfx2), 0);
    world.seconds(0.2);
    EXPECT_EQ(oneShotsOf(sfx2), 1);

    world.seconds(4.3);  // 13.93 s
    EXPECT_EQ(zodiac->crntState, S::Appear);
    // The container stands still for the whole show and begins to turn only when it ends.
    EXPECT_FALSE(sky->ZodiacIsRotating);
    world.seconds(0.2);
    EXPECT_EQ(zodiac->crntState, S::Idle);
    EXPECT_TRUE(shown(zodiac->idle));
    EXPECT_FALSE(shown(zodiac->appear));
    EXPECT_FALSE(live(zodiac->vcamZodiac));
    EXPECT_FALSE(live(zodiac->vcamZodiacZoom));
    EXPECT_TRUE(fading());
    EXPECT_TRUE(sky->ZodiacIsRotating);
}

// A projection some minutes after the previous show: the container has turned far past the
// constellation's first threshold meanwhile.
TEST_F(ZodiacSky, AShowStartedWithTheContainerTurnedFarRunsWholeAndTheCycleStartsFromItsEnd) {
    // 100 lies beyond the first threshold of 70, so a show that obeyed the clock would be cut
    // short by a disappearance.
    setClock(100);
    sky->changeStarStateTo(0, S::Appear);
    world.seconds(13.9);
    EXPECT_EQ(zodiac->crntState, S::Appear);
    EXPECT_EQ(zodiac->tmp, 0);
    EXPECT_EQ(zodiac->transform().localScale(), Vec3::one());
    world.seconds(0.2);
    ASSERT_EQ(zodiac->crntState, S::Idle);
    const float clock = zodiac->rotasionObj->transform().localEulerAngles().y;
    // The next threshold is counted from the clock at the end of the show: about 100 + 70 = 170.
    // Had it stayed at 70, the constellation would vanish again in the frames that follow.
    EXPECT_NEAR(zodiac->nextDisapperY, clock + ZodiacObjCtrl::CycleY, 0.5f);  // turned since
    world.frames(2);
    EXPECT_EQ(zodiac->crntState, S::Idle);
}

TEST_F(ZodiacSky, HidingDuringTheShowCancelsItsEndButNotItsSounds) {
    const int clicksBefore = oneShotsOf(sfx1);
    sky->changeStarStateTo(0, S::Appear);
    world.seconds(1);
    // One second in, neither sound has been played yet, so both counts below come from requests
    // that outlived the hiding.
    sky->changeStarStateTo(0, S::None);
    EXPECT_FALSE(zodiac->object().activeSelf());
    EXPECT_FALSE(live(zodiac->vcamZodiac));
    EXPECT_FALSE(live(zodiac->vcamZodiacZoom));
    // Long enough to pass both sounds and the moment at which the show would have ended; the fade
    // and the container's turning must not follow.
    world.seconds(15);
    EXPECT_EQ(zodiac->crntState, S::None);
    EXPECT_FALSE(fading());
    EXPECT_FALSE(sky->ZodiacIsRotating);
    EXPECT_EQ(oneShotsOf(sfx1), clicksBefore + 1);
    EXPECT_EQ(oneShotsOf(sfx2), 1);
}

TEST_F(ZodiacSky, ItDisappearsOnceTheClockPassesTheThresholdLessItsLocalX) {
    struct Case {
        float localX;
        float threshold;  // CycleY - localX
    };
    // With CycleY at 70, a local x of 10 brings the disappearance forward to 60 and one of -10
    // delays it to 80.
    for (const Case c : {Case{10, 60}, Case{-10, 80}, Case{0, 70}}) {
        SCOPED_TRACE(c.localX);
        // The clock goes back to 0 for each case, as the previous one left it past its threshold.
        // The threshold is set after the change to Idle, so the case starts from 70 whatever the
        // state change does to it.
        setClock(0);
        zodiac->changeStateTo(S::Idle);
        zodiac->nextDisapperY = ZodiacObjCtrl::CycleY;
        const Vec3 p = zodiac->transform().localPosition();
        zodiac->transform().setLocalPosition({c.localX, p.y, p.z});
        // Half a degree on either side of the threshold pins it down without depending on an exact
        // float comparison.
        setClock(c.threshold - 0.5f);
        world.frames(2);
        EXPECT_EQ(zodiac->crntState, S::Idle);
        setClock(c.threshold + 0.5f);
        world.frames(1);
        EXPECT_EQ(zodiac->crntState, S::Disappear);
    }
}

TEST_F(ZodiacSky, AReappearanceSetsTheNextThresholdFromTheClock) {
    struct Case {
        float clock;
        float next;
    };
    // Both cases add 140 to the clock, twice CycleY: 100 gives 240 and 250 gives 390. The sum is
    // not wrapped at 360.
    for (const Case c : {Case{100, 240}, Case{250, 390}}) {
        SCOPED_TRACE(c.clock);
        setClock(c.clock);
        zodiac->changeStateTo(S::Reappear);
        EXPECT_NEAR(zodiac->nextDisapperY, c.next, 0.01f);
    }
    // Past 360 the clock never gets there: with a local x below 30 it stays in the sky.
    const Vec3 p = zodiac->transform().localPosition();
    // The threshold less the local x is 390 - 29 = 361, which a clock running from 0 to 360 can't
    // reach. Even 359, the latest value tried, leaves the constellation in Idle.
    zodiac->transform().setLocalPosition({29, p.y, p.z});
    // Lets the reappearance finish first, since the state settles to Idle after 12 s.
    world.seconds(12.1);
    EXPECT_EQ(zodiac->crntState, S::Idle);
    setClock(359);
    world.frames(3);
    EXPECT_EQ(zodiac->crntState, S::Idle);
}

TEST_F(ZodiacSky, AReappearanceComesBackWholeAtAFreshHeightAndSettlesTwelveSecondsLater) {
    const Vec3 before = zodiac->transform().localPosition();
    // Stands in for the small size a disappearance leaves behind; the reappearance has to restore
    // the full scale at once.
    zodiac->transform().setLocalScale({0.2f, 0.2f, 0.2f});
    zodiac->changeStateTo(S::Reappear);
    const engine::Transform& t = zodiac->transform();
    EXPECT_EQ(t.localScale(), Vec3::one());
    // Only the height is chosen anew. Keeping x matters for the cycle as well, because the local x
    // shifts the moment of the next disappearance.
    EXPECT_FLOAT_EQ(t.localPosition().x, before.x);
    EXPECT_FLOAT_EQ(t.localPosition().z, before.z);
    EXPECT_GE(t.localPosition().y, 0);
    EXPECT_LE(t.localPosition().y, ZodiacObjCtrl::kReappearMaxY);
    EXPECT_NEAR(zodiac->rotasionSetObj->transform().eulerAngles().y, 290, 0.01f);
    EXPECT_TRUE(shown(zodiac->appear));
    world.seconds(11.9);
    EXPECT_EQ(zodiac->crntState, S::Reappear);
    world.seconds(0.2);
    EXPECT_EQ(zodiac->crntState, S::Idle);
    EXPECT_TRUE(shown(zodiac->idle));
}

TEST_F(ZodiacSky, TheShrinkIsNotInterruptedByASecondDisappearance) {
    zodiac->changeStateTo(S::Idle);
    zodiac->nextDisapperY = ZodiacObjCtrl::CycleY;
    setClock(200);
    world.frames(1);
    ASSERT_EQ(zodiac->crntState, S::Disappear);
    // tmp is 1 while the shrink is under way and keeps the passed threshold from starting it again
    // on each frame.
    EXPECT_EQ(zodiac->tmp, 1);
    world.seconds(1.9);  // the clock is still far past the threshold
    EXPECT_EQ(zodiac->crntState, S::Disappear);
    EXPECT_EQ(zodiac->tmp, 1);
    // After 1.9 of about 2 s the scale is nearly gone. A shrink restarted along the way would
    // still be larger here.
    EXPECT_LT(zodiac->transform().localScale().x, 0.2f);
    world.seconds(0.2);
    EXPECT_EQ(zodiac->crntState, S::Reappear);
    EXPECT_EQ(zodiac->transform().localScale(), Vec3::one());
    // 200 + 140, the rule for a reappearance, reached this time through the whole cycle.
    EXPECT_NEAR(zodiac->nextDisapperY, 340, 0.01f);
}

TEST_F(ZodiacSky, TheLabelsFaceTheWayTheMainViewLooks) {
    sky->changeStarStateTo(1, S::Idle);
    world.frames(1);
    ZodiacObjCtrl* other = sky->zodiacList[1].get();
    const Quat main = CameraMgr::Instance()->vcamMain->transform().rotation();
    const Quat canvas = other->canvasContainer->transform().rotation();
    // The absolute dot product of two unit quaternions is 1 when they describe the same rotation.
    // The sign has to be dropped because q and -q are the same turn: (0,0,0,1) and (0,0,0,-1) give
    // -1.
    EXPECT_NEAR(
        std::abs(main.x * canvas.x + main.y * canvas.y + main.z * canvas.z + main.w * canvas.w), 1,
        1e-4);
}

TEST_F(ZodiacSky, TheFigureComponentTriggersItsOwnAnimatorAndOwnsUpToTheMissingRing) {
    sky->changeStarStateTo(0, S::Highlight);
    world.frames(1);
    auto* figure = zodiac->highlight->getComponent<Cassiopeia>();
    ASSERT_NE(figure, nullptr);
    // The figure's component and the constellation's controller must refer to one animator, so a
    // trigger set through either reaches the same state machine.
    EXPECT_EQ(figure->animator.get(), zodiac->highlightAnim.get());
    figure->changeState("Tap");
    EXPECT_TRUE(figure->animator->isTriggerSet("Tap"));
    engine::LogCapture capture;
    figure->playTapRingFx();
    EXPECT_TRUE(capture.has("光のエフェクトが再生される（未実装）"));
}

}  // namespace
}  // namespace lumenhall
