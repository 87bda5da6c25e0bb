#pragma once
// The exhibit menu of the "UI" scene: a plate above the main menu's bottom row
// with the sideways list of exhibits, the selected one's details, the switch
// button and the button that puts the exhibit on display.

namespace engine {
class Object;
}

namespace lumenhall {

class ExhibitMenuPnlCtrl;
class ViewMgr;

// Builds the menu, closed, under `menuLayer`, hands it to the view manager and
// registers its fixed captions with the fixed labels.
ExhibitMenuPnlCtrl& buildExhibitMenu(engine::Object& menuLayer, ViewMgr& view);

}  // namespace lumenhall
