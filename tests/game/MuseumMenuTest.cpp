// The museum and exhibit menus on the real scenes: the museum level and its boosts, an
// upgrade bought with a tap (price spent, level and boosts raised), a tap the wallet
// cannot pay, and the exhibit list. Taps go through the runtime's input like a finger's.

#include <gtest/gtest.h>

#include <string>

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
#include "game/economy/DataMgr.h"
#include "game/economy/UtilityMgr.h"
#include "game/master/MstMgr.h"
#include "game/ui/BtnBase.h"
#include "game/ui/DialogPnlCtrl.h"
#include "game/ui/ExhibitMenuCell.h"
#include "game/ui/ExhibitMenuPnlCtrl.h"
#include "game/ui/ExhibitMenuScrollView.h"
#include "game/ui/MuseumMenuPnlCtrl.h"
#include "game/ui/UpgradeBtnCtrl.h"
#include "game/ui/ViewMgr.h"
#include "tests/game/ShownPanels.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using engine::BigInt;
using testing::shownDialog;
using testing::shownMsg;

// Looked up in the loaded "UI" scene by tap(), so renaming or moving an object along this path in
// the scene breaks the upgrade tests, not the build.
constexpr const char* kUpgradeBtnPath = "UiRoot/Menus/MuseumMenuPnl/Frame/Plate/upgradeBtn";

// GoogleTest builds a new fixture, and so a new world, for each test, so levels and money set in
// one never reach the next. The accessors fetch the singletons on each call and are meant for use
// after SetUp has started the game.
struct MuseumMenu : ::testing::Test {
    testing::GameWorld world;

    void SetUp() override {
        world.start();
        // A fatal failure in SetUp skips the test body, so no test goes on to use the menus of a
        // game that did not start.
        ASSERT_TRUE(world.started());
        ViewMgr::Instance()->showMuseumMenu();
        world.frames(1);  // the menu's first frame binds its button
    }

    DataMgr& data() { return *DataMgr::Instance(); }
    MstMgr& mst() { return *MstMgr::Instance(); }
    MuseumMenuPnlCtrl& menu() {
        return *static_cast<MuseumMenuPnlCtrl*>(ViewMgr::Instance()->museumMenuPnl.get());
    }
    BigInt money() { return data().myItemMap.at(ItemType::Money).num; }
    // Writes the wallet entry directly, so the item display and the upgrade button are refreshed
    // by hand here. Money that arrives through addMoney needs no such call.
    void setMoney(const BigInt& num) {
        data().myItemMap.at(ItemType::Money).num = num;
        data().updateItemAllImmediate();
        menu().updateUpgradeBtn();
    }
    std::string text(const engine::Ref<engine::Label>& label) { return label->text(); }
    std::string costShown() { return menu().upgradeBtn->costText->text(); }
    // Judges the button by the sprite it displays, not by whether it accepts taps.
    bool enabledFace() {
        const UpgradeBtnCtrl& btn = *menu().upgradeBtn;
        return btn.upgradeBtn->sprite == btn.enableSpr;
    }
    // The assertion ends only this helper: if the path finds nothing, the failure is recorded and
    // the calling test carries on without a tap.
    void tap(const char* path) {
        engine::Object* btn = world.runtime().scenes().findLoaded("UI")->find(path);
        ASSERT_NE(btn, nullptr);
        world.tap(*btn);
    }
};

TEST_F(MuseumMenu, OpeningShowsTheLevelAndTheBoostsNowAndNext) {
    EXPECT_TRUE(menu().IsActive());
    EXPECT_EQ(text(menu().museumLvText), "1");
    EXPECT_EQ(text(menu().moneyBoostText), "+5%");
    EXPECT_EQ(text(menu().moneyNextText), "+10%");
    EXPECT_EQ(text(menu().shardBoostText), "+5%");
    EXPECT_EQ(text(menu().shardNextText), "+10%");
    // A track without special levels: the bar is drawn full.
    EXPECT_EQ(menu().museumLvBar->value(), menu().museumLvBar->maxValue());
    EXPECT_EQ(text(menu().areaLabel), mst().GetText("ui_museum_area"));
    EXPECT_EQ(text(menu().boostLabel), mst().GetText("ui_museum_boost"));
    EXPECT_EQ(menu().upgradeBtn->upgradeLabel->text(), mst().GetText("ui_upgrade"));

    ViewMgr::Instance()->setMenuUI(MenuType::None);
    EXPECT_FALSE(menu().IsActive());
}

TEST_F(MuseumMenu, BoostsAreWholeGroupedPercentages) {
    data().museumMoneyBoostLv = 1.1f;  // 5.5 rounds away from zero
    data().museumShardBoostLv = 400;   // 2000 and 2005, grouped
    // The levels were assigned straight to the data, so the texts are rebuilt explicitly before
    // they are read.
    menu().updateMoneyBoostText();
    menu().updateShardBoostText();
    EXPECT_EQ(text(menu().moneyBoostText), "+6%");
    EXPECT_EQ(text(menu().moneyNextText), "+11%");
    EXPECT_EQ(text(menu().shardBoostText), "+" + BigInt(2000).format("N0") + "%");
    EXPECT_EQ(text(menu().shardNextText), "+" + BigInt(2005).format("N0") + "%");
}

TEST_F(MuseumMenu, ATapAtExactlyThePriceRaisesTheLevelAndLeavesTheButtonRed) {
    // The price at level 1 is 1000, so this is the lowest amount that can pay: the tap leaves
    // exactly 0, and 999 in the next test is one short.
    setMoney(1000);
    EXPECT_EQ(costShown(), "<sprite=0> " + data().getMuseumUpgradeCostString());
    EXPECT_TRUE(enabledFace());

    tap(kUpgradeBtnPath);
    EXPECT_EQ(data().museumLv, 2);
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(text(menu().museumLvText), "2");
    // The cost string is fetched again after the tap, so this is the price of the following
    // upgrade. With an empty wallet it is wrapped in the red colour tag.
    EXPECT_EQ(costShown(), "<sprite=0> <#f00>" + data().getMuseumUpgradeCostString() + "</color>");
    EXPECT_FALSE(enabledFace());
}

TEST_F(MuseumMenu, ATapWithoutTheMoneyChangesNothingAndTellsNothing) {
    setMoney(999);
    EXPECT_FALSE(enabledFace());
    const auto before = shownMsg();  // the tutorial's first message
    tap(kUpgradeBtnPath);
    EXPECT_EQ(data().museumLv, 1);
    EXPECT_EQ(money(), 999);
    EXPECT_EQ(text(menu().museumLvText), "1");
    // Compared with the earlier message, not with an empty one, because the tutorial's text is
    // already on screen before the tap.
    EXPECT_EQ(shownMsg(), before);

    // Money coming in re-prices the button while the menu stays open.
    data().addMoney(1);
    // 999 + 1 reaches the price of 1000. No refresh is called here, so the button must have been
    // updated by addMoney itself.
    EXPECT_EQ(costShown(), "<sprite=0> " + data().getMuseumUpgradeCostString());
    EXPECT_TRUE(enabledFace());
}

struct ExhibitMenu : ::testing::Test {
    testing::GameWorld world;

    void SetUp() override {
        world.start();
        ASSERT_TRUE(world.started());
        open();
    }
    // Kept apart from SetUp so that a test can close the menu and show it again in the same world.
    void open() {
        ViewMgr::Instance()->showExhibitMenu();
        world.frames(1);  // the menu's first frame builds the list
    }

    MstMgr& mst() { return *MstMgr::Instance(); }
    ExhibitMenuPnlCtrl& menu() {
        return *static_cast<ExhibitMenuPnlCtrl*>(ViewMgr::Instance()->exhibitMenuPnl.get());
    }
    std::string text(const engine::Ref<engine::Label>& label) { return label->text(); }
    // Taps a cell by its place in the list, then lets 0.4 seconds pass so the scroll can settle
    // before the next tap or check. A cell further down may only be tappable once the list has
    // moved.
    void tapCell(int index) {
        world.tap(menu().scrollView->cells().at(static_cast<std::size_t>(index))->button->object());
        world.seconds(0.4);
    }
};

TEST_F(ExhibitMenu, ListsTwentyExhibitsAndShowsTheFirstOnesDetails) {
    EXPECT_TRUE(menu().IsActive());
    const auto& cells = menu().scrollView->cells();
    ASSERT_EQ(cells.size(), 20u);
    // The number in a cell's name is its index counted from 0, so cells[7] reads 7, not 8.
    EXPECT_EQ(cells[7]->nameText->text(), mst().GetText("exhibit") + " 7");
    EXPECT_EQ(menu().scrollView->selectedIndex(), 0);
    EXPECT_EQ(text(menu().exhibitNameText), mst().getExhibitName(0));
    EXPECT_EQ(text(menu().exhibitDesText), mst().getExhibitDescription(0));
    EXPECT_EQ(text(menu().exhibitCostText), "<sprite=0> 0");
    EXPECT_EQ(text(menu().switchText), mst().GetText("unravel_lv"));
    EXPECT_EQ(text(menu().areaLabel), mst().GetText("ui_exhibit_area"));
    EXPECT_EQ(text(menu().unlockExhibitLabel), mst().GetText("ui_exhibit_unlock"));
    const std::string research = text(menu().researchLvText);
    // Only the leading label is compared; whatever follows it in the text is left open.
    EXPECT_EQ(research.substr(0, mst().GetText("research_lv").size()),
              mst().GetText("research_lv"));
}

TEST_F(ExhibitMenu, TappingThroughTheListShowsEachExhibitAndItsPrice) {
    tapCell(1);
    EXPECT_EQ(menu().scrollView->selectedIndex(), 1);
    // The scroll position is measured in cells: selecting index 1 brings it to 1.
    EXPECT_FLOAT_EQ(menu().scrollView->scrollPosition(), 1);
    EXPECT_EQ(text(menu().exhibitNameText), mst().getExhibitName(1));
    EXPECT_EQ(text(menu().exhibitCostText), "<sprite=0> 1000");
    tapCell(2);  // came into reach with the scroll
    tapCell(3);
    EXPECT_EQ(menu().scrollView->selectedIndex(), 3);
    EXPECT_EQ(text(menu().exhibitNameText), mst().getExhibitName(3));
    EXPECT_EQ(text(menu().exhibitCostText),
              "<sprite=0> " + UtilityMgr::ToReadableString(BigInt(3000)));
    // Guards the check above: if ToReadableString returned plain digits, that comparison would
    // still pass, so this one insists that 3000 is shortened.
    EXPECT_NE(text(menu().exhibitCostText), "<sprite=0> 3000");

    // The selection and its details survive closing and reopening the menu.
    ViewMgr::Instance()->setMenuUI(MenuType::None);
    EXPECT_FALSE(menu().IsActive());
    open();
    // The world was not restarted, so index 3 must have outlived both the closing and the first
    // frame after reopening.
    EXPECT_EQ(menu().scrollView->selectedIndex(), 3);
    EXPECT_EQ(text(menu().exhibitNameText), mst().getExhibitName(3));
}

TEST_F(ExhibitMenu, BothButtonsAnnounceTheFeatureAsComingLater) {
    for (BtnBase* btn : {menu().putExhibitBtn.get(), menu().switchScrollBtn.get()}) {
        ASSERT_NE(btn, nullptr);
        // Clears the dialog before each tap. Otherwise the text raised by the first button would
        // still be showing and the second would pass without doing anything.
        ViewMgr::Instance()->dialogPnl->initPnl();
        EXPECT_EQ(shownDialog(), std::nullopt);
        world.tap(btn->object());
        EXPECT_EQ(shownDialog(), mst().GetText("prepare_content"));
    }
}

}  // namespace
}  // namespace lumenhall
