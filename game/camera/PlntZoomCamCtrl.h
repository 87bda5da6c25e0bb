#pragma once
// A marker the scene puts on its planet zoom camera; it carries nothing.

#include "engine/core/Component.h"

namespace lumenhall {

class PlntZoomCamCtrl : public engine::Component {};

}  // namespace lumenhall
