#pragma once
// Keeps its object turned the way the main camera looks, so a flat picture (the
// glow round the planet) always faces the viewer. It runs after every per-frame
// update; the camera rig moves the camera later in the frame, so the picture
// trails a turning camera by a frame, which no round glow shows.

#include "engine/core/Component.h"

namespace lumenhall {

class BillboardCtrl : public engine::Component {
protected:
    void lateUpdate() override;
};

}  // namespace lumenhall
