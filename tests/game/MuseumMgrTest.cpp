// The museum's economy on the real scenes: the visitor capacity by planet level, the money
// and shard rates the currency bar shows, the offline money paid with the offline shards on
// return, what a planet level-up announces, the tutorial's triggers, and the exhibit pool.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/economy/DataMgr.h"
#include "game/economy/UtilityMgr.h"
#include "game/master/MstMgr.h"
#include "game/museum/ExhibitMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/sky/SkyMgr.h"
#include "game/ui/ViewMgr.h"
#include "tests/game/ShownPanels.h"
#include "tests/support/GameData.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using engine::BigInt;
using testing::GameWorld;
using testing::levelUpTo;

MyPlnt& planet() {
    return *DataMgr::Instance()->GetMyPlnt(DataMgr::kPlanetId);
}

BigInt wallet(ItemType type) {
    return DataMgr::Instance()->myItemMap.at(type).num;
}

TEST(MuseumMgr, TheCapacityFollowsThePlanetLevel) {
    GameWorld world;
    world.start();
    MuseumMgr* museum = MuseumMgr::Instance();
    struct Case {
        int lv, capacity;
    };
    for (Case c :
         {Case{1, 3}, Case{4, 3}, Case{5, 6}, Case{9, 6}, Case{10, 9}, Case{19, 9}, Case{20, 12},
          Case{29, 12}, Case{30, 15}, Case{39, 15}, Case{40, 15}, Case{100, 15}}) {
        planet().lv = c.lv;
        EXPECT_EQ(museum->CalcMaxVisitorCount(), c.capacity) << "level " << c.lv;
    }
}

// The figures of the pacing table (assets/master/PACING.md) with the shipped tuning.
TEST(MuseumMgr, TheCurrencyBarShowsTheRatesAtStartAndAfterALevelUp) {
    GameWorld world;
    world.start();
    DataMgr* data = DataMgr::Instance();
    ViewMgr* view = ViewMgr::Instance();
    EXPECT_EQ(MuseumMgr::Instance()->CalcOneVisitorMoney(), 100);
    EXPECT_EQ(data->moneyGainNum, 60);  // 3 visitors x 100 every 5 s
    EXPECT_EQ(data->shardGainNum, 1);   // 20 shards every 20 s
    ASSERT_FALSE(view->moneyGainTexts.empty());
    ASSERT_FALSE(view->shardGainTexts.empty());
    EXPECT_EQ(view->moneyGainTexts.back(), "60");
    EXPECT_EQ(view->shardGainTexts.back(), "1");
    // Nothing was stored on going away yet, so a first start earned nothing offline.
    EXPECT_EQ(MuseumMgr::Instance()->CalcOfflineMoney(), 0);

    levelUpTo(20);
    EXPECT_EQ(data->moneyGainNum, 919);  // 12 visitors x 383 every 5 s
    EXPECT_EQ(data->shardGainNum, 2);    // 55 shards every 20 s
    EXPECT_EQ(view->moneyGainTexts.back(), "919");
    EXPECT_EQ(view->shardGainTexts.back(), "2");
}

// Truncation, periods that cannot divide, and levels where a 32-bit product would wrap.
TEST(MuseumMgr, RatesAreTruncatedAndABadPeriodEarnsNothing) {
    GameWorld world;
    world.start();
    DataMgr* data = DataMgr::Instance();
    SkyMgr* sky = SkyMgr::Instance();
    MuseumMgr* museum = MuseumMgr::Instance();
    struct Case {
        const char* name;
        int lv, payBase;
        float paySec, meteorSec;
        long long money, shards;
        bool logsError;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Case c : {
             Case{"ThirtyEveryFiveSeconds", 1, 9, 5, 20, 6, 1, false},
             Case{"ThirtyEverySevenSeconds", 1, 9, 7, 20, 4, 1, false},  // 4.28... shows 4
             Case{"NoPeriod", 1, 9, 0, 0, 0, 0, true},
             Case{"NegativePeriod", 1, 9, -5, -20, 0, 0, true},
             Case{"NotANumber", 1, 9, nan, nan, 0, 0, true},
             // A payment clamped at 2147483647 times 15 visitors, every 5 s; 379 shards / 20 s.
             Case{"FarPastTheLastLevel", 200, 99, 5, 20, 6442451037LL, 18, false},
         }) {
        SCOPED_TRACE(c.name);
        planet().lv = c.lv;
        data->visitorPayBase = c.payBase;
        data->visitorPaySec = c.paySec;
        sky->meteorAppearSec = c.meteorSec;
        engine::LogCapture log;
        museum->UpdateGainCurrency();
        EXPECT_EQ(data->moneyGainNum, BigInt(c.money));
        EXPECT_EQ(data->shardGainNum, BigInt(c.shards));
        EXPECT_EQ(log.countContaining("must be greater than 0") > 0, c.logsError);
    }

    // A period that cannot divide pays nothing offline either, without failing.
    data->visitorPaySec = 0;
    world.runtime().app().setPaused(true);
    world.clock().advance(3600);
    EXPECT_EQ(museum->CalcOfflineMoney(), 0);
}

struct Absence {
    const char* name;
    double seconds;
    long long money;   // a full museum at level 1: 300 every 5 s
    long long shards;  // a 20-shard meteor every 20 s
};

class OfflineMoney : public ::testing::TestWithParam<Absence> {};

// The game goes to the background, the clock moves on, the game comes back: a full museum's
// money for every whole payment period of at most an hour away (nothing under five minutes)
// and the meteors of the same span are told in one dialog and paid at once.
TEST_P(OfflineMoney, PaysAFullMuseumForAtMostAnHourWithTheShardsInOneDialog) {
    const Absence& away = GetParam();
    GameWorld world;
    world.start();
    engine::Application& app = world.runtime().app();

    app.setPaused(true);
    world.clock().advance(away.seconds);
    EXPECT_EQ(MuseumMgr::Instance()->CalcOfflineMoney(), BigInt(away.money));
    ASSERT_FALSE(testing::shownDialog());
    app.setPaused(false);
    world.frames(1);

    EXPECT_EQ(wallet(ItemType::Money), BigInt(away.money));
    EXPECT_EQ(wallet(ItemType::Shard), BigInt(away.shards));
    std::optional<std::string> expected;
    if (away.money > 0 || away.shards > 0) {
        expected = MstMgr::Instance()->GetTextFormat(
            "back_to_game", {UtilityMgr::ToReadableString(BigInt(away.money)),
                             UtilityMgr::ToReadableString(BigInt(away.shards))});
    }
    EXPECT_EQ(testing::shownDialog(), expected);
}

INSTANTIATE_TEST_SUITE_P(Absences, OfflineMoney,
                         ::testing::Values(Absence{"JustUnderFiveMinutes", 299.9, 0, 0},
                                           Absence{"FiveMinutes", 300, 18000, 300},
                                           Absence{"HalfAnHourAndABit", 1804.9, 108000, 1800},
                                           Absence{"AnHour", 3600, 216000, 3600},
                                           Absence{"TenThousandSeconds", 10000, 216000, 3600},
                                           Absence{"ACentury", 100 * 365.25 * 86400, 216000, 3600},
                                           Absence{"ClockMovedBack", -3 * 3600, 0, 0},
                                           Absence{"ClockMovedBackACentury", -100 * 365.25 * 86400,
                                                   0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

struct LvUp {
    const char* name;
    int lv;
    std::vector<std::string> messages;  // "message: ..." and "dialog: ..." lines, in order
    long long moneyGain;                // the refreshed rate (PACING.md)
};

// Reaching a capacity or constellation milestone announces it; every level refreshes the rates.
TEST(MuseumMgr, ALevelUpAnnouncesItsMilestonesAndRefreshesTheRates) {
    GameWorld world;
    world.start();
    MstMgr* mst = MstMgr::Instance();
    const std::string capacity12 = "message: " + mst->GetTextFormat("tutorial_visitor_add", {"12"});
    const std::string capacity15 = "message: " + mst->GetTextFormat("tutorial_visitor_add", {"15"});
    auto opens = [&](const char* zodiacId) {
        return "dialog: " + mst->GetTextFormat("tutorial_8", {mst->getZodiacName(zodiacId)});
    };
    for (const LvUp& c : {
             LvUp{"CapacityAndCapricorn", 20, {capacity12, opens("Capricorn")}, 919},
             LvUp{"Capacity15", 30, {capacity15}, 5478},
             LvUp{"Capacity15Again", 40, {capacity15}, 28245},
             LvUp{"Virgo", 45, {opens("Virgo")}, 63543},
             LvUp{"NothingAt41", 41, {}, 33243},
             LvUp{"TheTutorialAnnouncesLevel10", 10, {}, 241},
         }) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        levelUpTo(c.lv);
        std::vector<std::string> shown;
        for (const engine::LogLine& line : log.lines()) {
            if (line.text.starts_with("message: ") || line.text.starts_with("dialog: "))
                shown.push_back(line.text);
        }
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(DataMgr::Instance()->moneyGainNum, BigInt(c.moneyGain));
    }
}

// The tutorial's steps 2, 3 and 5 start at planet levels 5, 10 and 15 once the step before
// has been reached, one step per level-up; step 1 when the money covers the way to level 5.
TEST(MuseumMgr, TheTutorialStartsItsStepsOnLevelsAndMoney) {
    GameWorld world;
    world.start();
    MuseumMgr* museum = MuseumMgr::Instance();
    struct Case {
        int flag, lv, flagAfter;
    };
    for (Case c : {Case{1, 5, 2}, Case{1, 4, 1}, Case{1, 13, 2}, Case{2, 10, 3}, Case{2, 9, 2},
                   Case{3, 20, 3}, Case{4, 15, 5}, Case{4, 14, 4}, Case{0, 5, 0}}) {
        museum->crntTutorialFlag = c.flag;
        levelUpTo(c.lv);
        EXPECT_EQ(museum->crntTutorialFlag, c.flagAfter) << "flag " << c.flag << ", level " << c.lv;
    }

    // From level 1, levels 2 to 5 cost 2800 + 3583 + 4587 + 5872 = 16842 together.
    DataMgr* data = DataMgr::Instance();
    planet().lv = 1;
    museum->crntTutorialFlag = 0;
    data->addMoney(16842);
    EXPECT_EQ(museum->crntTutorialFlag, 0);
    data->addMoney(1);
    EXPECT_EQ(museum->crntTutorialFlag, 1);
    // Past level 5 nothing more is needed: any money starts the step.
    planet().lv = 6;
    museum->crntTutorialFlag = 0;
    data->addMoney(1);
    EXPECT_EQ(museum->crntTutorialFlag, 1);
}

TEST(ExhibitMgr, TheExhibitPoolHoldsOneHiddenCopyPerExhibit) {
    GameWorld world;
    world.start();
    SceneObjectPool* pool = ExhibitMgr::Instance()->exhibitPool.get();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->totalObjCount(), 20);
    EXPECT_EQ(pool->freeObjMap().size(), 20u);
    const auto& copies = pool->object().transform().children();
    ASSERT_EQ(copies.size(), 20u);
    EXPECT_EQ(copies.front()->object().name(), "Exhibit0");
    EXPECT_EQ(copies.back()->object().name(), "Exhibit19");
    for (engine::Transform* copy : copies) EXPECT_FALSE(copy->object().activeSelf());
}

}  // namespace
}  // namespace lumenhall
