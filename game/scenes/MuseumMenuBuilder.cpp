#include "game/scenes/MuseumMenuBuilder.h"

#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "game/scenes/MenuLayout.h"
#include "game/ui/MuseumMenuPnlCtrl.h"
#include "game/ui/UpgradeBtnCtrl.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

constexpr engine::Vec2 kFrameSize{1040, 720};

}  // namespace

MuseumMenuPnlCtrl& buildMuseumMenu(engine::Object& menuLayer, ViewMgr& view) {
    // The hall above stays in view and the main menu's row below stays reachable.
    menulayout::MenuPanel panel =
        menulayout::menuPanel(menuLayer, "MuseumMenuPnl", kFrameSize, menulayout::kAboveMainRow);
    auto& ctrl = panel.pnl->addComponent<MuseumMenuPnlCtrl>();
    const menulayout::LevelPage page =
        menulayout::levelPage(*panel.plate, kFrameSize,
                              {"ui_museum_area", "ui_museum_boost", "ui_money", "ui_shard",
                               "museumLvText", "museumLvBar"},
                              view);
    ctrl.areaLabel = page.areaLabel;
    ctrl.museumLvText = page.lvText;
    ctrl.museumLvBar = page.lvBar;
    ctrl.museumLvBarText = page.lvBarText;
    ctrl.boostLabel = page.boostLabel;
    ctrl.moneyBoostText = page.moneyNow;
    ctrl.moneyNextText = page.moneyNext;
    ctrl.shardBoostText = page.shardNow;
    ctrl.shardNextText = page.shardNext;
    ctrl.upgradeBtn = page.upgradeBtn;

    panel.pnl->setActive(false);
    view.museumMenuPnl = &ctrl;
    return ctrl;
}

}  // namespace lumenhall
