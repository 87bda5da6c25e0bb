#pragma once
// The museum menu of the "UI" scene: a plate over the lower part of the screen,
// above the main menu's bottom row, with the museum level and its bar, the money
// and shard boosts now and next, and the upgrade button.

namespace engine {
class Object;
}

namespace lumenhall {

class MuseumMenuPnlCtrl;
class ViewMgr;

// Builds the menu, closed, under `menuLayer`, hands it to the view manager and
// registers its fixed captions with the fixed labels.
MuseumMenuPnlCtrl& buildMuseumMenu(engine::Object& menuLayer, ViewMgr& view);

}  // namespace lumenhall
