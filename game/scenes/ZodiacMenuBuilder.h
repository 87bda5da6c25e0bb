#pragma once
// The constellation menu of the UI scene: the sideways list of constellations,
// the selected one's details and the project button, on a plate at the foot
// of the screen so the sky stays in view above it.

namespace engine {
class Object;
}

namespace lumenhall {

class ViewMgr;
class ZodiacMenuPnlCtrl;

// Builds the menu, closed, under `menuLayer`, hands it to the view manager and
// registers its fixed captions with the fixed labels.
ZodiacMenuPnlCtrl& buildZodiacMenu(engine::Object& menuLayer, ViewMgr& view);

}  // namespace lumenhall
