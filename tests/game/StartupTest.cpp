// How "Main" becomes a running game: the "UI" scene, the save restore, the
// start sequence run once, and going to the background and back.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/notification/LocalNotifications.h"
#include "game/audio/AudioMgr.h"
#include "game/core/GameMgr.h"
#include "game/economy/DataMgr.h"
#include "game/economy/UtilityMgr.h"
#include "game/master/MstMgr.h"
#include "game/save/SaveMgr.h"
#include "game/services/NotifMgr.h"
#include "game/ui/ViewMgr.h"
#include "tests/game/ShownPanels.h"
#include "tests/support/GameData.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using engine::BigInt;
using testing::GameWorld;

struct StartupOrder {
    const char* name;
    int uiLoadFrames;  // 1: "UI" arrives before the restore; 3: after it
};

class StartupTest : public ::testing::TestWithParam<StartupOrder> {};

TEST_P(StartupTest, MainAddsUiAndStartsTheGameOnceWhicheverStepFinishesFirst) {
    GameWorld world;
    world.runtime().scenes().setLoadFrames("UI", GetParam().uiLoadFrames);
    engine::LogCapture log;
    world.start();

    ASSERT_TRUE(world.started());
    EXPECT_EQ(log.count("UIシーンが存在しないため、追加します。"), 1);
    EXPECT_EQ(log.countContaining("SLOT0 LOADED!!! </color> "), 1);
    GameMgr* game = GameMgr::Instance();
    EXPECT_EQ(game->gameStartCheckCounter.value(), 2);
    EXPECT_FALSE(game->loadingPnl->activeSelf());
    EXPECT_EQ(AudioMgr::Instance()->crntBgm, 0);

    // A reminder set after the start stays: the start sequence (and its cancel) ran once.
    NotifMgr::Instance()->setNotification("Lumenhall", "later", 3600);
    world.seconds(5);  // nothing more happens on its own
    EXPECT_EQ(game->gameStartCheckCounter.value(), 2);
    EXPECT_EQ(world.runtime().notifications().scheduled().size(), 1u);
    EXPECT_EQ(log.count("UIシーンが存在しないため、追加します。"), 1);
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, StartupTest,
                         ::testing::Values(StartupOrder{"UiFirst", 1},
                                           StartupOrder{"RestoreFirst", 3}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Startup, UiAlreadyLoadedStillCountsAsAStep) {
    GameWorld world;
    world.runtime().scenes().loadScene("UI");
    world.frames(1);
    engine::LogCapture log;
    world.runtime().scenes().loadScene("Main", engine::LoadMode::Additive);
    for (int i = 0; i < 10 && !world.started(); ++i) world.frames(1);
    EXPECT_TRUE(world.started());
    EXPECT_EQ(log.count("UIシーンが存在しないため、追加します。"), 0);
}

TEST(Startup, UiAskedForInTheSameFrameAsMainIsLoadedAndCountedOnce) {
    GameWorld world;
    world.runtime().scenes().loadScene("Main");
    world.runtime().scenes().loadScene("UI", engine::LoadMode::Additive);
    engine::LogCapture log;
    world.frames(10);
    EXPECT_TRUE(world.started());
    EXPECT_EQ(log.countContaining("is duplicated"), 0);
    EXPECT_EQ(GameMgr::Instance()->gameStartCheckCounter.value(), 2);
    int uiScenes = 0;
    for (engine::Scene* scene : world.runtime().scenes().loadedScenes())
        uiScenes += scene->name() == "UI";
    EXPECT_EQ(uiScenes, 1);
}

TEST(Startup, TheLoadingCoverIsUpUntilTheGameStarts) {
    GameWorld world;
    world.runtime().scenes().setLoadFrames("UI", 5);
    world.runtime().scenes().loadScene("Main");
    world.frames(2);
    GameMgr* game = GameMgr::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(world.started());
    EXPECT_TRUE(game->loadingPnl->activeSelf());
    world.frames(10);
    EXPECT_TRUE(world.started());
    EXPECT_FALSE(game->loadingPnl->activeSelf());
}

TEST(Background, GoingAwayBeforeTheGameStartsStoresNothing) {
    GameWorld world;
    world.runtime().scenes().setLoadFrames("UI", 5);
    world.runtime().scenes().loadScene("Main");
    world.frames(2);
    world.runtime().app().setPaused(true);
    EXPECT_TRUE(world.runtime().notifications().scheduled().empty());
    EXPECT_FALSE(world.store().exists("save04", "goBgAppTime"));
}

TEST(Background, GoingAwayStoresTheTimeAndSchedulesTheReminderForADayLater) {
    GameWorld world;
    world.start();
    world.seconds(1);
    world.runtime().app().setPaused(true);
    const auto& scheduled = world.runtime().notifications().scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].notification.title, "Lumenhall");
    EXPECT_EQ(scheduled[0].notification.fireTime, world.clock().now().addSeconds(86400));
    auto stored = world.store().load<engine::DateTime>("save04", "goBgAppTime");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, world.clock().now());
}

TEST(Background, ComingBackWithNothingEarnedShowsNoDialogButCancelsTheReminder) {
    GameWorld world;
    world.start();
    world.runtime().app().setPaused(true);
    world.clock().advance(120);  // too short an absence for any offline earnings
    ASSERT_EQ(world.runtime().notifications().scheduled().size(), 1u);
    world.runtime().app().setPaused(false);
    EXPECT_TRUE(world.runtime().notifications().scheduled().empty());
    EXPECT_FALSE(testing::shownDialog());
}

// ---- the offline reward across processes ----

BigInt walletMoney() {
    return DataMgr::Instance()->myItemMap.at(ItemType::Money).num;
}

// What a return after `seconds` away pays at level 1: a full museum (3 visitors of 100 every
// 5 s) for every whole period of at most an hour, none under five minutes.
BigInt offlineMoneyFor(double seconds) {
    const int s = std::min(static_cast<int>(seconds), 3600);
    return s < 300 ? BigInt(0) : BigInt(300) * BigInt(static_cast<int>(s / 5.0f));
}

// The game is closed (to the background, then quit) and opened again twenty minutes later, a
// new process on the same files: the absence is paid at the start, then never again.
TEST(OfflineReward, ClosingAndReopeningPaysTheAbsenceOnceAtTheStart) {
    GameWorld world;
    world.start();
    world.seconds(2);
    world.restart();
    world.passWhileClosed(20 * 60);
    const BigInt before = testing::moneyOnDisk(world.dataDir());
    world.start();
    ASSERT_TRUE(world.started());
    EXPECT_EQ(walletMoney(), before + offlineMoneyFor(20 * 60));
    EXPECT_EQ(testing::shownDialog(),
              MstMgr::Instance()->GetTextFormat(
                  "back_to_game", {UtilityMgr::ToReadableString(offlineMoneyFor(20 * 60)),
                                   UtilityMgr::ToReadableString(BigInt(1200))}));

    // Killed a moment later and started again at once: nothing more is owed.
    const BigInt paid = walletMoney();
    world.seconds(1.5);  // the wallet is on disk
    world.kill();
    world.start();
    EXPECT_LT(walletMoney() - paid, BigInt(1000));  // a few visitor payments, no reward
    EXPECT_FALSE(testing::shownDialog());
}

// Killed while playing, never sent to the background: the absence runs from the last few
// seconds of play, not from the last time the game went away (paid long ago).
TEST(OfflineReward, AKilledGameIsAwayFromItsLastSecondsOfPlay) {
    GameWorld world;
    world.start();
    world.restart();  // a time of going away is stored
    world.passWhileClosed(30 * 60);
    world.start();                  // and paid for
    for (int s = 0; s < 65; ++s) {  // the wall clock moves with the play
        world.seconds(1);
        world.clock().advance(1);
    }
    world.kill();
    world.passWhileClosed(10 * 60);
    auto stored = world.store().load<engine::DateTime>("save04", "goBgAppTime");
    ASSERT_TRUE(stored.has_value());
    const double away = world.clock().now().secondsSince(*stored);
    EXPECT_GE(away, 600);
    EXPECT_LT(away, 600 + GameMgr::kPlayTimeRefreshSec + 1);
    const BigInt before = testing::moneyOnDisk(world.dataDir());
    world.start();
    EXPECT_EQ(walletMoney(), before + offlineMoneyFor(away));
}

// A manager whose Init counts, read by another object before its own creation hook.
struct CountingMgr : SingletonBehaviour<CountingMgr> {
    int inits = 0;
    void Init() override { ++inits; }
};
struct EarlyReader : engine::Component {
    CountingMgr* seen = nullptr;
    void awake() override { seen = CountingMgr::Instance(); }
};

TEST(Singleton, InitRunsOnceAtTheFirstLookupEvenBeforeTheManagersOwnCreation) {
    engine::Runtime rt;
    rt.scenes().registerScene("S", [](engine::Scene& s) {
        s.createObject("reader").addComponent<EarlyReader>();
        s.createObject("mgr").addComponent<CountingMgr>();
    });
    rt.scenes().loadScene("S");
    engine::LogCapture log;
    rt.step(GameWorld::kFrame);
    CountingMgr* mgr = rt.findObjectOfType<CountingMgr>();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(rt.findObjectOfType<EarlyReader>()->seen, mgr);
    EXPECT_EQ(mgr->inits, 1);
    EXPECT_EQ(CountingMgr::Instance(), mgr);
    EXPECT_EQ(mgr->inits, 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST(Singleton, MissingAndDuplicatedManagersAreReportedByClassName) {
    engine::Runtime rt;
    {
        engine::LogCapture log;
        EXPECT_EQ(CountingMgr::Instance(), nullptr);
        EXPECT_TRUE(log.has("CountingMgr is nothing"));
    }
    rt.scenes().registerScene("S", [](engine::Scene& s) {
        s.createObject("first").addComponent<CountingMgr>();
        s.createObject("second").addComponent<CountingMgr>();
    });
    rt.scenes().loadScene("S");
    engine::LogCapture log;
    rt.step(GameWorld::kFrame);
    EXPECT_EQ(log.count("CountingMgr is duplicated"), 1);
    CountingMgr* instance = CountingMgr::Instance();
    EXPECT_EQ(&instance->object(), rt.findObject("first"));
    EXPECT_EQ(rt.findObject("second")->getComponent<CountingMgr>()->inits, 0);
}

TEST(Singleton, ADestroyedManagerIsLookedUpAgain) {
    engine::Runtime rt;
    rt.scenes().registerScene(
        "S", [](engine::Scene& s) { s.createObject("mgr").addComponent<CountingMgr>(); });
    rt.scenes().loadScene("S");
    rt.step(GameWorld::kFrame);
    ASSERT_NE(CountingMgr::Instance(), nullptr);
    rt.findObject("mgr")->destroy();
    rt.step(GameWorld::kFrame);
    engine::LogCapture log;
    EXPECT_EQ(CountingMgr::Instance(), nullptr);
    EXPECT_TRUE(log.has("CountingMgr is nothing"));
}

}  // namespace
}  // namespace lumenhall
