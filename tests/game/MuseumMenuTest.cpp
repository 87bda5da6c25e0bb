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
#include "game/master/MstMgr.h"
#include "game/ui/MuseumMenuPnlCtrl.h"
#include "game/ui/UpgradeBtnCtrl.h"
#include "game/ui/ViewMgr.h"
#include "tests/game/ShownPanels.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using engine::BigInt;
using testing::shownMsg;

constexpr const char* kUpgradeBtnPath = "UiRoot/Menus/MuseumMenuPnl/Frame/Plate/upgradeBtn";

struct MuseumMenu : ::testing::Test {
    testing::GameWorld world;

    void SetUp() override {
        world.start();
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
    void setMoney(const BigInt& num) {
        data().myItemMap.at(ItemType::Money).num = num;
        data().updateItemAllImmediate();
        menu().updateUpgradeBtn();
    }
    std::string text(const engine::Ref<engine::Label>& label) { return label->text(); }
    std::string costShown() { return menu().upgradeBtn->costText->text(); }
    bool enabledFace() {
        const UpgradeBtnCtrl& btn = *menu().upgradeBtn;
        return btn.upgradeBtn->sprite == btn.enableSpr;
    }
    void tap(const char* path) {
        engine::Object* btn = world.runtime().scenes().findLoaded("UI")->find(path);
        ASSERT_NE(btn, nullptr);
        engine::Canvas::updateAll(world.runtime());
        const engine::Vec2 at = btn->getComponent<engine::RectTransform>()->screenRect().center();
        world.runtime().input().push(engine::PointerEvent{engine::PointerEvent::Type::Down, 0, at});
        world.frames(1);
        world.runtime().input().push(engine::PointerEvent{engine::PointerEvent::Type::Up, 0, at});
        world.frames(1);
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
    menu().updateMoneyBoostText();
    menu().updateShardBoostText();
    EXPECT_EQ(text(menu().moneyBoostText), "+6%");
    EXPECT_EQ(text(menu().moneyNextText), "+11%");
    EXPECT_EQ(text(menu().shardBoostText), "+" + BigInt(2000).format("N0") + "%");
    EXPECT_EQ(text(menu().shardNextText), "+" + BigInt(2005).format("N0") + "%");
}

TEST_F(MuseumMenu, ATapAtExactlyThePriceRaisesTheLevelAndLeavesTheButtonRed) {
    setMoney(1000);
    EXPECT_EQ(costShown(), "<sprite=0> " + data().getMuseumUpgradeCostString());
    EXPECT_TRUE(enabledFace());

    tap(kUpgradeBtnPath);
    EXPECT_EQ(data().museumLv, 2);
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(text(menu().museumLvText), "2");
    EXPECT_EQ(costShown(), "<sprite=0> <#f00>" + data().getMuseumUpgradeCostString() + "</color>");
    EXPECT_FALSE(enabledFace());
}

TEST_F(MuseumMenu, ATapWithoutTheMoneyChangesNothingAndTellsNothing) {
    setMoney(999);
    EXPECT_FALSE(enabledFace());
    tap(kUpgradeBtnPath);
    EXPECT_EQ(data().museumLv, 1);
    EXPECT_EQ(money(), 999);
    EXPECT_EQ(text(menu().museumLvText), "1");
    EXPECT_EQ(shownMsg(), std::nullopt);

    // Money coming in re-prices the button while the menu stays open.
    data().addMoney(1);
    EXPECT_EQ(costShown(), "<sprite=0> " + data().getMuseumUpgradeCostString());
    EXPECT_TRUE(enabledFace());
}

}  // namespace
}  // namespace lumenhall
