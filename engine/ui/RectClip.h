#pragma once
// Cuts what lies below its object to the object's rectangle: graphics below it
// draw only inside it, and take touches only there. Nested clips cut to the
// overlap. On screen-space canvases only (a world-space canvas draws unclipped).

#include "engine/core/Component.h"

namespace engine {

class RectClip : public Component {};

}  // namespace engine
