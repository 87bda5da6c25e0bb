// The debug menu on the real scenes: kept in a development build and gone before the first
// frame in any other, its switch button's page cycle and the actions its buttons run, the
// simulated absence that leaves the stored background time as it found it, the log panel
// fed by the game's log, and the operations kept off the pages.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/notification/LocalNotifications.h"
#include "engine/render/Material.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/debug/CloneAttrImpl.h"
#include "game/debug/DebugMgr.h"
#include "game/debug/LogPnlCtrl.h"
#include "game/debug/TestBtn.h"
#include "game/economy/DataMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/save/SaveMgr.h"
#include "game/sky/SkyMgr.h"
#include "game/ui/CurrencyPnlCtrl.h"
#include "game/ui/PnlBase.h"
#include "game/ui/ViewMgr.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using engine::BigInt;
using testing::GameWorld;

class DebugMenu : public ::testing::Test {
protected:
    // Starts the game as a development build or not: the decision is made before the first
    // frame, as the build's setting makes it.
    void startAs(bool developmentBuild) {
        watch_ = world.runtime().scenes().sceneLoaded.connect(
            [this, developmentBuild](engine::Scene& scene, engine::LoadMode) {
                if (scene.name() != "UI") return;
                if (auto* debug = world.runtime().findObjectOfType<DebugMgr>())
                    debug->isDevelopmentBuild = developmentBuild;
            });
        world.start();
        ASSERT_TRUE(world.started());
        world.frames(1);
    }

    DebugMgr& debug() { return *DebugMgr::Instance(); }
    std::string switchLabel() { return debug().switchBtn->btnText->text(); }
    bool shown(const engine::Ref<engine::Object>& page) { return page && page->activeSelf(); }
    BigInt money() { return DataMgr::Instance()->myItemMap.at(ItemType::Money).num; }

    GameWorld world;
    engine::Subscription watch_;
};

TEST_F(DebugMenu, ABuildThatIsNotForDevelopmentHasNoDebugUiFromTheFirstFrame) {
    startAs(false);
    EXPECT_EQ(debug().DebugUI.get(), nullptr);
    EXPECT_EQ(world.runtime().findObjectOfType<DebugBtnCtrl>(), nullptr);
    EXPECT_EQ(world.runtime().findObjectOfType<LogPnlCtrl>(), nullptr);
    // The rest of the interface is untouched.
    EXPECT_TRUE(ViewMgr::Instance()->currencyPnl->object().activeInHierarchy());
}

TEST_F(DebugMenu, TheSwitchButtonCyclesTheTestPageTheDebugPageAndNeither) {
    startAs(true);
    ASSERT_NE(debug().DebugUI.get(), nullptr);
    EXPECT_EQ(switchLabel(), "Debug");
    EXPECT_FALSE(shown(debug().TestBtnParent) || shown(debug().DebugBtnParent));

    struct Step {
        int flag;
        const char* label;
        bool test, debugPage;
    };
    for (const Step& s :
         {Step{1, "[1/2] Test機能", true, false}, Step{2, "[2/2] Debug機能", false, true},
          Step{0, "Debug", false, false}, Step{1, "[1/2] Test機能", true, false}}) {
        world.tap(debug().switchBtn->object());
        EXPECT_EQ(debug().debugFlag, s.flag);
        EXPECT_EQ(switchLabel(), s.label);
        EXPECT_EQ(shown(debug().TestBtnParent), s.test) << s.label;
        EXPECT_EQ(shown(debug().DebugBtnParent), s.debugPage) << s.label;
    }
}

// The actions in order, taking the top row and the bottom row by turns; a button beyond the
// actions shows, blank, and does nothing.
TEST_F(DebugMenu, EachPagesButtonsCarryItsActionsInOrderAndASpareOneStaysBlank) {
    startAs(true);
    auto captions = [](const std::vector<engine::Ref<DebugBtnCtrl>>& buttons) {
        std::vector<std::string> shownCaptions;
        for (const auto& b : buttons) {
            EXPECT_TRUE(b->object().activeSelf());
            shownCaptions.push_back(b->btnText->text());
        }
        return shownCaptions;
    };
    EXPECT_EQ(
        captions(debug().testBtns),
        (std::vector<std::string>{"お金", "カケラ", "流れ星", "オフライン報酬", "Tuto2", ""}));
    EXPECT_EQ(captions(debug().debugBtns),
              (std::vector<std::string>{"reset", "changeLang", "通知", ""}));
    EXPECT_EQ(debug().testBtns[0]->transform().parent()->object().name(), "topBtns");
    EXPECT_EQ(debug().testBtns[1]->transform().parent()->object().name(), "btmBtns");

    world.tap(debug().switchBtn->object());  // the test page
    const BigInt before = money();
    world.tap(debug().testBtns[0]->object());
    const BigInt granted = money() - before;
    EXPECT_GE(granted, BigInt(100000000));
    EXPECT_LT(granted, BigInt(1000000000));
    world.tap(debug().testBtns[5]->object());  // the spare
    EXPECT_EQ(money(), before + granted);
    world.tap(debug().testBtns[4]->object());
    EXPECT_EQ(MuseumMgr::Instance()->crntTutorialFlag, 2);
    EXPECT_EQ(MuseumMgr::Instance()->crntTutorialBackFlag, 5);

    engine::LogCapture log;
    world.tap(debug().switchBtn->object());  // the debug page
    world.tap(debug().debugBtns[2]->object());
    EXPECT_TRUE(log.has("Set test notification. notification fire in 15 sec."));
    ASSERT_FALSE(world.runtime().notifications().scheduled().empty());
    EXPECT_EQ(world.runtime().notifications().scheduled().back().notification.title, "notif test");
}

// However the absence turns out (paid, or too short to pay), and whether a time of going to
// the background was stored or not, the stored time is what it was before the simulation;
// with none stored, the absence just paid ends now and is not paid again at the next start.
TEST_F(DebugMenu, ASimulatedAbsenceLeavesTheStoredBackgroundTimeAsItWas) {
    startAs(true);
    SaveMgr& save = *SaveMgr::Instance();
    engine::DateTime stored;
    world.store().deleteFile("save04");  // no time stored at all
    ASSERT_FALSE(save.loadGoBgAppTime(stored));
    debug().offlineText();
    ASSERT_TRUE(save.loadGoBgAppTime(stored));
    EXPECT_EQ(stored, world.clock().now());

    const engine::DateTime earlier = world.clock().now().addSeconds(-30);
    save.saveGoBgAppTime(earlier);
    int paid = 0, unpaid = 0;
    const std::regex spanLine(R"(span: \d+:\d\d:\d\d)");
    for (int i = 0; i < 200 && (paid == 0 || unpaid == 0); ++i) {
        engine::LogCapture log;
        const BigInt before = money();
        debug().offlineText();
        ASSERT_FALSE(log.lines().empty());
        EXPECT_TRUE(std::regex_match(log.lines().front().text, spanLine))
            << log.lines().front().text;
        (money() > before ? paid : unpaid)++;
        ASSERT_TRUE(save.loadGoBgAppTime(stored));
        EXPECT_EQ(stored, earlier);
    }
    EXPECT_GT(paid, 0);
    EXPECT_GT(unpaid, 0);
}

// Both load "Main" again: the language switched between Japanese and English, or the slots
// and settings gone so the tutorial starts over (the wallet stays).
TEST_F(DebugMenu, ChangeLangAndResetLoadTheMuseumAgain) {
    startAs(true);
    world.seconds(13);  // step 0 has posted its goal
    ASSERT_EQ(MuseumMgr::Instance()->crntTutorialBackFlag, 2);
    world.seconds(1);  // its slot save is done

    debug().changeLang();
    world.frames(10);
    ASSERT_NE(SaveMgr::Instance(), nullptr);
    EXPECT_EQ(SaveMgr::Instance()->crntLang, LangType::en);
    EXPECT_EQ(MuseumMgr::Instance()->crntTutorialBackFlag, 2);  // restored from its slot
    debug().changeLang();
    world.frames(10);
    EXPECT_EQ(SaveMgr::Instance()->crntLang, LangType::ja);

    const BigInt wallet = money();
    DebugMgr::Instance()->reset();
    world.frames(10);
    EXPECT_EQ(MuseumMgr::Instance()->crntTutorialBackFlag, 0);
    EXPECT_EQ(money(), wallet);
}

TEST_F(DebugMenu, TheLogPanelShowsTheGamesLogWhileAPageIsOpen) {
    startAs(true);
    LogPnlCtrl& panel = *debug().logPnl;
    engine::Log::info("unseen while the menu is closed");
    world.frames(2);
    EXPECT_EQ(panel.logStrList[0], "");

    world.tap(debug().switchBtn->object());
    engine::Log::info("a line for the panel");
    world.frames(2);
    EXPECT_EQ(panel.newLogText->text(), "a line for the panel");
}

TEST_F(DebugMenu, TheOperationsOffThePagesSwitchPanelsLayersAndTime) {
    startAs(true);
    DebugMgr& d = debug();
    ViewMgr& view = *ViewMgr::Instance();
    auto& bar = static_cast<CurrencyPnlCtrl&>(*view.currencyPnl);
    d.toggleCurrency();
    world.seconds(1);
    EXPECT_FALSE(d.hasCurrency);
    EXPECT_EQ(bar.thisRT->anchoredPosition().x, bar.hidePosX);
    d.toggleCurrency();
    world.seconds(1);
    EXPECT_TRUE(d.hasCurrency);
    EXPECT_EQ(bar.thisRT->anchoredPosition().x, 0);

    engine::Material* sky = SkyMgr::Instance()->skybox;
    for (int layer : {2, 3, 1, 2}) {
        d.skyboxTest();
        EXPECT_EQ(d.starryLayer, layer);
        EXPECT_EQ(sky->isKeywordEnabled("STAR_LAYER_" + std::to_string(layer)), true);
        EXPECT_EQ(sky->isKeywordEnabled("STAR_LAYER_3"), layer == 3);
    }

    d.speedUp();
    EXPECT_EQ(world.runtime().time().timeScale, 2);
    d.speedUp();
    EXPECT_EQ(world.runtime().time().timeScale, 1);
    d.stopTime();
    EXPECT_EQ(world.runtime().time().timeScale, 0);
}

TEST(CloneAttrImpl, ACopyHoldsFreshElementsOfItsOwn) {
    CloneAttrImpl original;
    original.testID = 7;
    original.xxxList = {std::make_shared<TestAttr>(), std::make_shared<TestAttr>()};
    const CloneAttrImpl copy = original.Clone();
    EXPECT_EQ(copy.testID, 7);
    ASSERT_EQ(copy.xxxList.size(), 2u);
    EXPECT_NE(copy.xxxList[0], original.xxxList[0]);
    EXPECT_NE(copy.xxxList[1], original.xxxList[1]);
}

}  // namespace
}  // namespace lumenhall
