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
    return menulayout::levelMenu<PlntMenuPnlCtrl>(
        menuLayer, view, &ViewMgr::plntMenuPnl,
        {"PlntMenuPnl", kFrameSize, menulayout::kAboveMainRow},
        {"ui_plnt_area", "ui_plnt_boost", "ui_money_per_visitor", "ui_shard_per_meteor",
         "plntLvText", "plntLvBar"},
        {&PlntMenuPnlCtrl::plntLvText, &PlntMenuPnlCtrl::plntLvBar,
         &PlntMenuPnlCtrl::plntLvBarText});
}

}  // namespace lumenhall
