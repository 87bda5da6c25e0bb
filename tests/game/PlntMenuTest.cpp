// The planet menu on the real scenes: what it shows, a level-up bought with a tap on its
// upgrade button (price spent and saved, level raised and saved, texts and price
// refreshed, the level-up chime), a shortage, holding the button to buy again and again,
// the constellations that unlock at their exact level with the museum's announcements,
// and the level after a restart. Taps go through the runtime's input like a finger's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/util/BigInt.h"
#include "game/camera/PlntZoomCamCtrl.h"
#include "game/economy/DataMgr.h"
#include "game/economy/MyZodiac.h"
#include "game/master/MstMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/ui/PlntMenuPnlCtrl.h"
#include "game/ui/UpgradeBtnCtrl.h"
#include "game/ui/ViewMgr.h"
#include "tests/game/ShownPanels.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using engine::BigInt;
using Kind = engine::RecordingAudioDevice::Kind;
using testing::shownDialog;
using testing::shownMsg;

constexpr const char* kUpgradeBtnPath = "UiRoot/Menus/PlntMenuPnl/Frame/Plate/upgradeBtn";

// The whole game with the planet menu open, on the figures of the shipped master data:
// level-up costs 2800 x 1.28^(L-1) (the rate in single precision: 2800, 3583, 4587, 5872), money
// per visitor 1.15^(L-1) x L + 99, shards per meteor 20 + (L-1) + 4 x (L div 5), special levels
// every fifth level and at every constellation level.
struct PlntMenu : ::testing::Test {
    testing::GameWorld world;

    void SetUp() override { startAndOpen(); }

    void startAndOpen() {
        world.start();
        ASSERT_TRUE(world.started());
        ViewMgr::Instance()->showPlntMenu();
        world.frames(1);  // the menu's first frame binds its button
    }

    DataMgr& data() { return *DataMgr::Instance(); }
    MstMgr& mst() { return *MstMgr::Instance(); }
    PlntMenuPnlCtrl& menu() {
        return *static_cast<PlntMenuPnlCtrl*>(ViewMgr::Instance()->plntMenuPnl.get());
    }
    int level() { return data().GetMyPlnt(DataMgr::kPlanetId)->lv; }
    BigInt money() { return data().myItemMap.at(ItemType::Money).num; }
    // The wallet as a save would leave it, the counting display at rest.
    void setMoney(const BigInt& num) {
        data().myItemMap.at(ItemType::Money).num = num;
        data().updateItemAllImmediate();
        menu().updateUpgradeBtn();
    }
    // The planet at `lv`, the menu opened afresh on it.
    void setLevel(int lv) {
        data().GetMyPlnt(DataMgr::kPlanetId)->lv = lv;
        ViewMgr::Instance()->showPlntMenu();
    }

    std::string text(const engine::Ref<engine::Label>& label) { return label->text(); }
    std::string costShown() { return menu().upgradeBtn->costText->text(); }
    bool enabledFace() {
        const UpgradeBtnCtrl& btn = *menu().upgradeBtn;
        return btn.upgradeBtn->sprite == btn.enableSpr;
    }
    int chimes() {
        int n = 0;
        for (const auto& r : world.runtime().audio().recording()->requestsOf(Kind::OneShot)) {
            if (r.clip == "level_up") ++n;
        }
        return n;
    }

    engine::Object& upgradeBtn() {
        engine::Object* btn = world.runtime().scenes().findLoaded("UI")->find(kUpgradeBtnPath);
        EXPECT_NE(btn, nullptr);
        return *btn;
    }
    engine::Vec2 upgradeBtnCentre() { return testing::centreOf(world.runtime(), upgradeBtn()); }
    void press() {
        world.runtime().input().push(
            engine::PointerEvent{engine::PointerEvent::Type::Down, 0, upgradeBtnCentre()});
        world.frames(1);
    }
    void release() {
        world.runtime().input().push(
            engine::PointerEvent{engine::PointerEvent::Type::Up, 0, upgradeBtnCentre()});
        world.frames(1);
    }
    void tapUpgrade() {
        press();
        release();
    }
};

TEST_F(PlntMenu, OpeningShowsTheLevelEffectsAndPriceAndBringsThePlanetCameraIn) {
    PlntZoomCamCtrl& cam = *MuseumMgr::Instance()->plntZoomCam;
    EXPECT_TRUE(menu().IsActive());
    EXPECT_TRUE(cam.object().activeSelf());
    EXPECT_EQ(text(menu().plntLvText), "1");
    EXPECT_EQ(text(menu().moneyBoostText), "100");  // 1 + 99
    EXPECT_EQ(text(menu().moneyNextText), "101");   // 1.15 x 2 + 99
    EXPECT_EQ(text(menu().shardBoostText), "20");
    EXPECT_EQ(text(menu().shardNextText), "21");
    EXPECT_TRUE(menu().upgradeBtn->object().activeSelf());
    // The fixed captions come from the texts in the player's language.
    EXPECT_EQ(text(menu().areaLabel), mst().GetText("ui_plnt_area"));
    EXPECT_EQ(text(menu().boostLabel), mst().GetText("ui_plnt_boost"));
    EXPECT_EQ(menu().upgradeBtn->upgradeLabel->text(), mst().GetText("ui_upgrade"));

    ViewMgr::Instance()->setMenuUI(MenuType::None);
    EXPECT_FALSE(menu().IsActive());
    EXPECT_FALSE(cam.object().activeSelf());
}

TEST_F(PlntMenu, ATapBuysALevelSpendsAndSavesThePriceAndRefreshesEverything) {
    setMoney(5000);
    EXPECT_EQ(costShown(), "<sprite=0> 2.80a");
    EXPECT_TRUE(enabledFace());
    const int chimesBefore = chimes();

    tapUpgrade();
    EXPECT_EQ(level(), 2);
    EXPECT_EQ(money(), 5000 - 2800);
    EXPECT_EQ(text(menu().plntLvText), "2");
    EXPECT_EQ(text(menu().moneyBoostText), "101");
    EXPECT_EQ(text(menu().moneyNextText), "102");  // 1.15^2 x 3 + 99 = 102.97
    EXPECT_EQ(text(menu().shardBoostText), "21");
    EXPECT_EQ(text(menu().shardNextText), "22");
    EXPECT_EQ(menu().plntLvBar->value(), 1);  // level 2 of the stretch from 1 to 5
    // 3583 for level 2, more than the 2200 left: the price turns red on the dull face.
    EXPECT_EQ(costShown(), "<sprite=0> <#f00>3.58a</color>");
    EXPECT_FALSE(enabledFace());
    EXPECT_EQ(chimes(), chimesBefore + 1);

    // Both were written at once: a crash now keeps the level and the spent money.
    world.kill();
    world.start();
    EXPECT_EQ(level(), 2);
    EXPECT_EQ(money(), 2200);
}

TEST_F(PlntMenu, BuyingAtExactlyThePriceLeavesNothingAndTheButtonRed) {
    setMoney(2800);
    tapUpgrade();
    EXPECT_EQ(level(), 2);
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(costShown(), "<sprite=0> <#f00>3.58a</color>");
    EXPECT_FALSE(enabledFace());
}

TEST_F(PlntMenu, ATapWithoutTheMoneyTellsTheShortageAndChangesNothing) {
    setMoney(2799);
    EXPECT_EQ(costShown(), "<sprite=0> <#f00>2.80a</color>");
    EXPECT_FALSE(enabledFace());
    const int chimesBefore = chimes();

    tapUpgrade();  // the red face does not stop the click; the wallet answers it
    EXPECT_EQ(level(), 1);
    EXPECT_EQ(money(), 2799);
    EXPECT_EQ(shownMsg(), mst().GetText("money_not_enough"));
    EXPECT_EQ(chimes(), chimesBefore);

    // Money coming in re-prices the button while the menu stays open.
    data().addMoney(1);
    EXPECT_EQ(costShown(), "<sprite=0> 2.80a");
    EXPECT_TRUE(enabledFace());
}

TEST_F(PlntMenu, HoldingTheButtonBuysAgainAndAgainUntilTheMoneyRunsOut) {
    // Levels 1, 2 and 3 cost 2800 + 3583 + 4587; level 4 (5872) is out of reach.
    setMoney(10970 + 100);
    engine::LogCapture capture;
    const std::string shortage = "message: " + mst().GetText("money_not_enough");

    press();
    world.frames(8);  // a press alone buys nothing until the repeats begin
    EXPECT_EQ(level(), 1);
    world.frames(60);
    EXPECT_EQ(level(), 4);
    EXPECT_EQ(money(), 100);
    EXPECT_EQ(text(menu().plntLvText), "4");
    EXPECT_EQ(costShown(), "<sprite=0> <#f00>5.87a</color>");
    // One message for the whole hold, however long the finger stays.
    EXPECT_EQ(capture.count(shortage), 1);

    release();  // the release ends the hold without one more purchase or message
    setMoney(100000);
    world.frames(30);
    EXPECT_EQ(level(), 4);
    EXPECT_EQ(capture.count(shortage), 1);

    // A later tap buys exactly one level.
    tapUpgrade();
    EXPECT_EQ(level(), 5);
}

struct BarCase {
    int lv;
    float value, max;     // the bar reads full when max < 0
    const char* caption;  // written on the bar
};

TEST_F(PlntMenu, TheBarRunsFromTheLastSpecialLevelToTheNext) {
    for (BarCase c :
         {BarCase{1, 0, 4, "0 / 4"}, BarCase{4, 3, 4, "3 / 4"}, BarCase{5, 0, 5, "0 / 5"},
          BarCase{9, 4, 5, "4 / 5"}, BarCase{10, 0, 5, "0 / 5"}, BarCase{47, 2, 3, "2 / 3"},
          BarCase{48, 0, 2, "0 / 2"}, BarCase{70, -71, -71, ""}, BarCase{75, -71, -71, ""}}) {
        setLevel(c.lv);
        const engine::Slider& bar = *menu().plntLvBar;
        EXPECT_EQ(bar.maxValue(), c.max) << "level " << c.lv;
        EXPECT_EQ(bar.value(), c.value) << "level " << c.lv;
        const float fullness = c.max < 0 ? 1 : c.value / c.max;
        EXPECT_FLOAT_EQ(bar.normalizedValue(), fullness) << "level " << c.lv;
        EXPECT_EQ(text(menu().plntLvBarText), c.caption) << "level " << c.lv;
    }
}

struct UnlockCase {
    int from;             // the level the tap buys from
    const char* zodiac;   // unlocked by reaching from + 1, or none
    const char* message;  // the museum's passing message, or none
    bool dialog;          // the museum names the constellation in a dialog
};

TEST_F(PlntMenu, ConstellationsUnlockExactlyAtTheirLevelWithTheMuseumsAnnouncements) {
    setMoney(*BigInt::parse("100000000000000000000"));
    const std::vector<UnlockCase> cases{
        {8, nullptr, nullptr, false},  {9, "Cassiopeia", nullptr, false},
        {10, nullptr, nullptr, false}, {19, "Capricorn", "12", true},
        {44, "Virgo", nullptr, true},  {45, nullptr, nullptr, false},
    };
    for (const UnlockCase& c : cases) {
        setLevel(c.from);
        const std::size_t ownedBefore = data().myZodiacMap.size();
        engine::LogCapture capture;
        tapUpgrade();
        ASSERT_EQ(level(), c.from + 1);

        if (c.zodiac) {
            const MyZodiac* owned = data().GetMyZodiac(c.zodiac);
            ASSERT_NE(owned, nullptr) << c.zodiac;
            EXPECT_FALSE(owned->isProjected);
            EXPECT_EQ(data().myZodiacMap.size(), ownedBefore + 1);
        } else {
            EXPECT_EQ(data().myZodiacMap.size(), ownedBefore) << "level " << c.from + 1;
        }
        const int messages = capture.countContaining("message: ");
        if (c.message) {
            EXPECT_EQ(shownMsg(), mst().GetTextFormat("tutorial_visitor_add", {c.message}));
            EXPECT_EQ(messages, 1);
        } else {
            EXPECT_EQ(messages, 0) << "level " << c.from + 1;
        }
        if (c.dialog) {
            EXPECT_EQ(shownDialog(),
                      mst().GetTextFormat("tutorial_8", {mst().getZodiacName(c.zodiac)}));
            ViewMgr::Instance()->dialogPnl->closePnl();  // out of the way of the next tap
        }
    }

    // Unlocked, not projected, and saved so: they come back after a restart.
    world.restart();
    world.start();
    for (const char* id : {"Cassiopeia", "Capricorn", "Virgo"}) {
        const MyZodiac* owned = data().GetMyZodiac(id);
        ASSERT_NE(owned, nullptr) << id;
        EXPECT_FALSE(owned->isProjected) << id;
    }
}

TEST_F(PlntMenu, TheLevelSurvivesARestartAndTheMenuOpensOnIt) {
    setMoney(2800 + 3583);
    tapUpgrade();
    tapUpgrade();
    ASSERT_EQ(level(), 3);

    world.restart();
    startAndOpen();
    EXPECT_EQ(level(), 3);
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(text(menu().plntLvText), "3");
    EXPECT_EQ(text(menu().moneyBoostText), "102");
    EXPECT_EQ(costShown(), "<sprite=0> <#f00>4.59a</color>");  // 4587
}

}  // namespace
}  // namespace lumenhall
