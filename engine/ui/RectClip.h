#pragma once
// Cuts what lies below its object to the object's rectangle: graphics below it
// draw only inside it, and take touches only there. Nested clips cut to the
// overlap. On screen-space canvases only (a world-space canvas draws unclipped).
//
// An enabled clip is listed in the runtime's UiContext, so the draw list and the
// touch search look for clips only while one is in use.

#include "engine/core/Component.h"

namespace engine {

class RectClip : public Component {
protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
