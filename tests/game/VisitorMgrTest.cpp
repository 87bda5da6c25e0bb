// The visitor manager on the real scenes: the museum full at load and one more visitor per
// 5-second check as the capacity grows, payments at their period, money held back while the
// popups are at their limit or a heart is up and paid with the next payout, the heart's bonus,
// the chime of a payment, a visitor leaving, and the pace a player keeps buying each planet level
// at once.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/input/PointerEventData.h"
#include "engine/nav/NavAgent.h"
#include "engine/ui/Label.h"
#include "game/audio/AudioMgr.h"
#include "game/economy/DataMgr.h"
#include "game/economy/UtilityMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/museum/VisitorMgr.h"
#include "game/museum/VisitorObjCtrl.h"
#include "game/museum/VisitorPopupObjCtrl.h"
#include "game/ui/EntityMgr.h"
#include "game/ui/PopupTextCtrlUI.h"
#include "tests/game/VisitorHall.h"
#include "tests/support/GameData.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using engine::BigInt;
using testing::earned;
using testing::GameWorld;
using testing::heartsShown;
using testing::levelUpTo;
using testing::money;
using testing::visitorsInMuseum;

double now(GameWorld& world) {
    return world.runtime().time().time;
}

// The texts of the money popups floating now.
std::vector<std::string> popupTexts() {
    std::vector<std::string> texts;
    for (const auto& [name, copy] : VisitorMgr::Instance()->popupPool->usedObjMap()) {
        auto* holder = copy.get()->getComponent<VisitorPopupObjCtrl>();
        for (auto* popup :
             holder->dispContainer.get()->getComponentsInChildren<PopupTextCtrlUI>()) {
            texts.push_back(popup->thisText->text());
        }
    }
    return texts;
}

TEST(VisitorMgr, TheMuseumIsFullAtLoadAndTakesOneMoreVisitorPerCheckAsItGrows) {
    GameWorld world;
    world.start();
    VisitorMgr* mgr = VisitorMgr::Instance();
    EXPECT_EQ(mgr->visitorNowCount, 3);
    EXPECT_EQ(visitorsInMuseum().size(), 3u);
    EXPECT_EQ(mgr->visitorPool->totalObjCount(), 13);  // capacity + 10
    EXPECT_EQ(mgr->popupPool->totalObjCount(), 13);
    for (VisitorObjCtrl* v : visitorsInMuseum()) {
        EXPECT_EQ(v->stateMachine.GetState(), VisitorStateType::Walk);
        EXPECT_NE(v->stateMachine.crntSB, nullptr);  // walking, not only keyed so
    }
    world.seconds(30);
    EXPECT_EQ(mgr->visitorNowCount, 3);  // no check lets a fourth in

    levelUpTo(5);  // capacity 6
    const double levelledAt = now(world);
    std::vector<double> arrivals;
    for (int frame = 0; frame < 30 * 30; ++frame) {
        const int before = mgr->visitorNowCount;
        world.frames(1);
        if (mgr->visitorNowCount > before) arrivals.push_back(now(world));
    }
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_LE(arrivals[0] - levelledAt, 5 + 1e-3);
    EXPECT_NEAR(arrivals[1] - arrivals[0], 5, 1.5 / 30);
    EXPECT_NEAR(arrivals[2] - arrivals[1], 5, 1.5 / 30);
    EXPECT_EQ(visitorsInMuseum().size(), 6u);
}

TEST(VisitorMgr, EachVisitorPaysOneVisitorsMoneyEveryPeriod) {
    GameWorld world;
    world.start();
    DataMgr::Instance()->visitorHeartRate = 0;  // hearts would only move money in time
    world.seconds(10);                          // every visitor has paid once
    const BigInt before = earned();
    world.seconds(60);
    // 3 visitors x 100 every 5 s.
    EXPECT_EQ(earned() - before, BigInt(3 * 100 * 12));
    world.seconds(4.9);  // a payout is on show in every 5 s
    std::vector<std::string> texts = popupTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "<sprite=0>100");
}

// The visitors are switched off so that only the payments the test raises happen.
struct HeldBack : ::testing::Test {
    GameWorld world;
    VisitorMgr* mgr = nullptr;
    DataMgr* data = nullptr;
    std::vector<VisitorObjCtrl*> visitors;

    void SetUp() override {
        world.start();
        mgr = VisitorMgr::Instance();
        data = DataMgr::Instance();
        world.seconds(3);  // the payouts of the first seconds have left their popups
        visitors = visitorsInMuseum();
        ASSERT_EQ(visitors.size(), 3u);
    }
    // Waits for a heart with every payment tick making one, then stops the visitors.
    VisitorObjCtrl* heartOnOne() {
        data->visitorHeartRate = 100;
        data->visitorHeartMaxCount = 1;
        for (int i = 0; i < 30 * 10 && heartsShown() == 0; ++i) world.frames(1);
        VisitorObjCtrl* withHeart = nullptr;
        for (VisitorObjCtrl* v : visitors) {
            if (v->IsHeart()) withHeart = v;
            v->object().setActive(false);
        }
        world.seconds(2.1);  // the popup of that tick no longer counts
        return withHeart;
    }
    void pay(VisitorObjCtrl* v) { v->getAutoMoneyAction.raise(*v); }
    void tap(VisitorObjCtrl* v) { v->onPointerClick(engine::PointerEventData{}); }
};

TEST_F(HeldBack, PaymentsOverThePopupLimitWaitForTheNextPopupAndNoneIsLost) {
    data->visitorMoneyPopupMaxCount = 2;
    for (VisitorObjCtrl* v : visitors) v->object().setActive(false);
    world.seconds(2.1);
    const BigInt start = money();
    for (VisitorObjCtrl* v : visitors) pay(v);  // three payments within 2 s
    EXPECT_EQ(money() - start, 200);
    EXPECT_EQ(mgr->noShowCount, 100);
    EXPECT_EQ(mgr->moneyPopupCount, 2);
    world.seconds(1);
    pay(visitors[0]);  // still two popups in the last 2 s
    EXPECT_EQ(money() - start, 200);
    EXPECT_EQ(mgr->noShowCount, 200);
    world.seconds(1.1);
    EXPECT_EQ(mgr->moneyPopupCount, 0);
    pay(visitors[1]);  // the held money goes out with this one
    EXPECT_EQ(money() - start, 500);
    EXPECT_EQ(mgr->noShowCount, 0);
    EXPECT_EQ(popupTexts().back(), "<sprite=0>300");
}

TEST_F(HeldBack, AVisitorWithAHeartHoldsItsPaymentsUntilAnotherPaysOrTheHeartIsTapped) {
    VisitorObjCtrl* hearty = heartOnOne();
    ASSERT_NE(hearty, nullptr);
    VisitorObjCtrl* other = hearty == visitors[0] ? visitors[1] : visitors[0];
    engine::RecordingAudioDevice& audio = *world.runtime().audio().recording();
    const BigInt start = money();
    const int64_t heldBefore = mgr->noShowCount;  // the tick that showed the heart

    pay(hearty);
    EXPECT_EQ(money(), start);
    EXPECT_EQ(mgr->noShowCount, heldBefore + 100);
    pay(other);  // pays its own and the held money
    EXPECT_EQ(money() - start, BigInt(heldBefore + 200));
    EXPECT_EQ(mgr->noShowCount, 0);

    pay(hearty);  // held: 100
    const std::size_t shotsBefore =
        audio.requestsOf(engine::RecordingAudioDevice::Kind::OneShot).size();
    const int heartsBefore = VisitorObjCtrl::HeartCount;
    tap(hearty);  // (100 held + 100) x 200 %
    EXPECT_EQ(money() - start, BigInt(heldBefore + 200 + 400));
    EXPECT_EQ(mgr->noShowCount, 0);
    EXPECT_FALSE(hearty->IsHeart());
    EXPECT_EQ(VisitorObjCtrl::HeartCount, heartsBefore - 1);
    auto shots = audio.requestsOf(engine::RecordingAudioDevice::Kind::OneShot);
    ASSERT_EQ(shots.size(), shotsBefore + 1);
    EXPECT_EQ(shots.back().clip, "coin");

    tap(hearty);  // no heart: nothing
    EXPECT_EQ(money() - start, BigInt(heldBefore + 600));
    hearty->hideHeart();  // nothing to hide: nothing to count off
    EXPECT_EQ(VisitorObjCtrl::HeartCount, heartsBefore - 1);
}

TEST_F(HeldBack, AHeartTapPaysHeldMoneyAndOnePaymentTimesThePercentageTruncated) {
    VisitorObjCtrl* hearty = heartOnOne();
    ASSERT_NE(hearty, nullptr);
    struct Case {
        const char* name;
        int percent;
        int payBase;  // a level-1 payment is payBase + 1
        int planetLv;
        int heldPayments;
        int64_t paid;
    };
    constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();
    for (Case c : {
             Case{"DoubleOfOnePayment", 200, 99, 1, 0, 200},
             Case{"TenAndAHalfIsTen", 150, 6, 1, 0, 10},
             Case{"WithOneHeld", 150, 6, 1, 1, 21},
             // Far past the last level a payment is clamped at the int limit: four of them
             // doubled are well beyond 32 bits and paid whole.
             Case{"BeyondThirtyTwoBits", 200, 99, 200, 3, 4 * kIntMax * 2},
         }) {
        SCOPED_TRACE(c.name);
        data->visitorHeartUpPercentage = c.percent;
        data->visitorPayBase = c.payBase;
        data->GetMyPlnt(DataMgr::kPlanetId)->lv = c.planetLv;
        mgr->noShowCount = 0;
        // Up again for each case (the tap before hid it): its payments are held.
        hearty->bubbleUI.get()->setActive(true);
        const BigInt start = money();
        for (int i = 0; i < c.heldPayments; ++i) pay(hearty);
        EXPECT_EQ(money(), start);
        tap(hearty);
        EXPECT_EQ(money() - start, BigInt(c.paid));
        EXPECT_EQ(mgr->noShowCount, 0);
    }
}

// A hall paying at once rings once; a payment every frame chimes once per throttle gap,
// each chime a little different, at the effect volume; with effects off nothing sounds.
TEST_F(HeldBack, PaymentsChimeAtMostOnceEveryGapWithALittleVarietyAtTheEffectVolume) {
    using Kind = engine::RecordingAudioDevice::Kind;
    engine::RecordingAudioDevice& device = *world.runtime().audio().recording();
    AudioMgr* audio = AudioMgr::Instance();
    data->visitorMoneyPopupMaxCount = 1000;  // no payment is held back
    data->visitorHeartRate = 0;
    for (VisitorObjCtrl* v : visitors) v->object().setActive(false);
    world.seconds(1);
    auto chimes = [&device] {
        std::vector<engine::RecordingAudioDevice::Request> found;
        for (const auto& r : device.requestsOf(Kind::OneShot))
            if (r.clip == "pay_chime") found.push_back(r);
        return found;
    };
    device.clearRequests();

    for (VisitorObjCtrl* v : visitors) pay(v);  // three at once
    world.frames(1);
    EXPECT_EQ(chimes().size(), 1u);

    world.seconds(0.5);
    device.clearRequests();
    for (int frame = 0; frame < 60; ++frame) {  // two seconds of a payment every frame
        pay(visitors[static_cast<std::size_t>(frame) % visitors.size()]);
        world.frames(1);
    }
    const auto run = chimes();
    const double frameSec = 1.0 / 30;
    // Every fourth frame at 30 fps is the first one 0.12 s after the chime before.
    ASSERT_EQ(run.size(), 15u);
    std::set<float> pitches;
    std::set<float> volumes;
    const float full = audio->sfxVol * audio->sfxVol;  // the source's volume x the effect's
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (i > 0) {
            EXPECT_GE(run[i].at - run[i - 1].at, AudioMgr::kPayChimeGapSec - 1e-6) << i;
            EXPECT_LT(run[i].at - run[i - 1].at, AudioMgr::kPayChimeGapSec + frameSec) << i;
        }
        EXPECT_NEAR(run[i].pitch, 1, 0.07f) << i;
        EXPECT_LE(run[i].volume, full + 1e-6f) << i;
        EXPECT_GE(run[i].volume, full * AudioMgr::kPayChimeQuietest - 1e-6f) << i;
        pitches.insert(run[i].pitch);
        volumes.insert(run[i].volume);
    }
    EXPECT_GE(pitches.size(), 3u);
    EXPECT_GE(volumes.size(), 5u);

    audio->changeSfxVol(0);  // effects off
    device.clearRequests();
    for (int frame = 0; frame < 10; ++frame) {
        pay(visitors[0]);
        world.frames(1);
    }
    EXPECT_TRUE(chimes().empty());
    EXPECT_EQ(mgr->noShowCount, 0);  // the money is paid all the same
}

TEST(VisitorMgr, AFullMuseumKeepsToThePopupLimitAndLosesNoMoney) {
    GameWorld world;
    world.start();
    VisitorMgr* mgr = VisitorMgr::Instance();
    DataMgr* data = DataMgr::Instance();
    data->visitorHeartRate = 0;
    levelUpTo(30);  // capacity 15, 1826 a payment
    world.seconds(80);
    ASSERT_EQ(mgr->visitorNowCount, 15);
    const BigInt before = earned();
    int mostPopups = 0;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        world.frames(1);
        mostPopups = std::max(mostPopups, mgr->moneyPopupCount);
    }
    EXPECT_EQ(mostPopups, data->visitorMoneyPopupMaxCount);
    EXPECT_EQ(earned() - before, BigInt(15 * 1826 * 12));
    EXPECT_EQ(mgr->popupPool->totalObjCount(), 13);  // the limit keeps the pool as it was made
}

// A payment over a thousand shows in the popup as the labels write amounts: 1826 as 1.83a.
TEST(VisitorMgr, MoneyPopupsShowPaymentsOverAThousandInTheShortForm) {
    GameWorld world;
    world.start();
    DataMgr::Instance()->visitorHeartRate = 0;
    levelUpTo(30);  // 1826 a payment
    std::set<std::string> shown;
    for (int frame = 0; frame < 6 * 30; ++frame) {
        world.frames(1);
        for (const auto& popup : EntityMgr::Instance()->popupObjs) {
            if (!popup) continue;
            if (auto* ui = popup->getComponent<PopupTextCtrlUI>())
                shown.insert(ui->thisText->text());
        }
    }
    const std::string expected = "<sprite=0>" + UtilityMgr::ToReadableString(BigInt(1826));
    EXPECT_EQ(shown, std::set<std::string>{expected});
    EXPECT_EQ(expected, "<sprite=0>1.83a");
}

// The museum's earnings do not depend on how the frames fall: a window steps unevenly, up to
// a tenth of a second at a time, and a minute of a full museum pays the same.
TEST(VisitorMgr, AFullMuseumEarnsTheSameInUnevenFrames) {
    struct Case {
        const char* name;
        std::initializer_list<float> frames;
    };
    for (const Case& c : {Case{"tenths", {0.1f}},
                          Case{"uneven", {0.1f, 1.0f / 60, 0.05f, 0.0333f, 0.07f, 0.001f}}}) {
        SCOPED_TRACE(c.name);
        GameWorld world;
        world.start();
        VisitorMgr* mgr = VisitorMgr::Instance();
        DataMgr::Instance()->visitorHeartRate = 0;
        levelUpTo(30);
        world.seconds(80, c.frames);
        ASSERT_EQ(mgr->visitorNowCount, 15);
        const BigInt before = earned();
        const BigInt walletBefore = money();
        world.seconds(60, c.frames);
        EXPECT_EQ(earned() - before, BigInt(15 * 1826 * 12));
        // The wallet on disk is never more than a second of payments behind, and the label
        // counts between what it showed and what the wallet holds.
        world.seconds(1.5, c.frames);
        const BigInt onDisk = testing::moneyOnDisk(world.dataDir());
        EXPECT_LE(onDisk, money());
        EXPECT_GE(onDisk, money() - BigInt(15 * 1826));
        EXPECT_GT(DataMgr::Instance()->dispMoneyNum, walletBefore);
        EXPECT_LE(DataMgr::Instance()->dispMoneyNum, money());
    }
}

TEST(VisitorMgr, AVisitorWhoLeavesGoesBackToThePoolAndTheNextCheckLetsAnotherIn) {
    GameWorld world;
    world.start();
    VisitorMgr* mgr = VisitorMgr::Instance();
    DataMgr::Instance()->visitorHeartRate = 0;
    VisitorObjCtrl* leaving = visitorsInMuseum().front();
    leaving->ExitMuseum();
    EXPECT_EQ(mgr->visitorNowCount, 2);
    EXPECT_FALSE(leaving->object().activeSelf());
    EXPECT_EQ(mgr->visitorPool->freeObjMap().count(leaving->object().name()), 1u);
    world.seconds(5.1);  // one spawn check
    EXPECT_EQ(mgr->visitorNowCount, 3);
    // The free copy that comes out first may be the one that left: it walks again.
    for (VisitorObjCtrl* v : visitorsInMuseum()) {
        EXPECT_EQ(v->stateMachine.GetState(), VisitorStateType::Walk);
        EXPECT_NE(v->stateMachine.crntSB, nullptr);  // walking, not only keyed so
        const auto* agent = v->object().getComponent<engine::NavAgent>();
        ASSERT_NE(agent, nullptr);
        EXPECT_TRUE(agent->hasPath());
    }
    // Three in the museum pay three visitors' money; the one that left pays nothing.
    world.seconds(10);
    const BigInt before = earned();
    world.seconds(30);
    EXPECT_EQ(earned() - before, BigInt(3 * 100 * 6));
}

// A player who buys each planet level the moment the money is there, as the planet menu
// does, against the pace in assets/master/PACING.md (hearts never tapped). The table's
// pauses while the tutorial projects come when the next level is not yet affordable, so a
// run without them keeps the same times.
TEST(VisitorMgr, BuyingEachLevelAtOnceKeepsThePaceOfThePacingTable) {
    GameWorld world;
    world.start();
    DataMgr* data = DataMgr::Instance();
    const double start = now(world);
    struct Mark {
        int lv;
        double tableSec;
    };
    constexpr Mark kTable[] = {{2, 50},  {3, 110}, {4, 185}, {5, 275}, {6, 340},
                               {7, 414}, {8, 500}, {9, 610}, {10, 744}};
    std::vector<double> reached;
    const MyPlnt* plnt = data->GetMyPlnt(DataMgr::kPlanetId);
    for (int frame = 0; frame < 20 * 60 * 30 && plnt->lv < 10; ++frame) {
        world.frames(1);
        const BigInt cost = data->getPlntUpgradeCost(0);
        if (data->checkMoney(cost) && data->cnsmMoney(cost)) {
            ASSERT_TRUE(data->updatePlntLvup(DataMgr::kPlanetId));
            reached.push_back(now(world) - start);
        }
    }
    ASSERT_EQ(reached.size(), std::size(kTable));
    for (std::size_t i = 0; i < reached.size(); ++i) {
        const Mark& mark = kTable[i];
        std::printf("level %d at %.1f s (table %.0f s)\n", mark.lv, reached[i], mark.tableSec);
        EXPECT_NEAR(reached[i], mark.tableSec, 10 + 0.05 * mark.tableSec) << "level " << mark.lv;
    }
    EXPECT_LT(reached[0], 60);      // the first level-up within the first minute
    EXPECT_LT(reached[3], 5 * 60);  // level 5 within five minutes
}

}  // namespace
}  // namespace lumenhall
