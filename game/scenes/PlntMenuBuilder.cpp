#include "game/scenes/PlntMenuBuilder.h"

#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "game/scenes/MenuLayout.h"
#include "game/ui/PlntMenuPnlCtrl.h"
#include "game/ui/UpgradeBtnCtrl.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

constexpr engine::Vec2 kFrameSize{1040, 720};

}  // namespace

PlntMenuPnlCtrl& buildPlntMenu(engine::Object& menuLayer, ViewMgr& view) {
    // The planet above stays in view, pinch zoom still reaches the camera and the main
    // menu's row below (with its open group) stays clear and reachable.
    menulayout::MenuPanel panel =
        menulayout::menuPanel(menuLayer, "PlntMenuPnl", kFrameSize, menulayout::kAboveMainRow);
    auto& ctrl = panel.pnl->addComponent<PlntMenuPnlCtrl>();
    const menulayout::LevelPage page =
        menulayout::levelPage(*panel.plate, kFrameSize,
                              {"ui_plnt_area", "ui_plnt_boost", "ui_money_per_visitor",
                               "ui_shard_per_meteor", "plntLvText", "plntLvBar"},
                              view);
    ctrl.areaLabel = page.areaLabel;
    ctrl.plntLvText = page.lvText;
    ctrl.plntLvBar = page.lvBar;
    ctrl.plntLvBarText = page.lvBarText;
    ctrl.boostLabel = page.boostLabel;
    ctrl.moneyBoostText = page.moneyNow;
    ctrl.moneyNextText = page.moneyNext;
    ctrl.shardBoostText = page.shardNow;
    ctrl.shardNextText = page.shardNext;
    ctrl.upgradeBtn = page.upgradeBtn;

    panel.pnl->setActive(false);
    view.plntMenuPnl = &ctrl;
    return ctrl;
}

}  // namespace lumenhall
