#pragma once
// The planet menu of the "UI" scene: a plate over the lower part of the screen,
// under the planet close-up, with the level and its bar, the planet's effects
// now and next, and the upgrade button.

namespace engine {
class Object;
}

namespace lumenhall {

class PlntMenuPnlCtrl;
class ViewMgr;

// Builds the menu, closed, under `menuLayer`, hands it to the view manager and
// registers its fixed captions with the fixed labels.
PlntMenuPnlCtrl& buildPlntMenu(engine::Object& menuLayer, ViewMgr& view);

}  // namespace lumenhall
