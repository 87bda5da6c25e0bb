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
    return menulayout::levelMenu<MuseumMenuPnlCtrl>(
        menuLayer, view, &ViewMgr::museumMenuPnl,
        {"MuseumMenuPnl", kFrameSize, menulayout::kAboveMainRow},
        {"ui_museum_area", "ui_museum_boost", "ui_money", "ui_shard", "museumLvText",
         "museumLvBar"},
        {&MuseumMenuPnlCtrl::museumLvText, &MuseumMenuPnlCtrl::museumLvBar,
         &MuseumMenuPnlCtrl::museumLvBarText});
}

}  // namespace lumenhall
