#pragma once
// Makes the text or image on its object blink: the opacity ramps up to 1 and
// down to 0 by `speed` every frame, so the blink follows the frame rate. A
// fully transparent graphic starts by fading in, any other by fading out.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Graphic;
}

namespace lumenhall {

class FadeInOutAnim : public engine::Component {
public:
    float speed = 0.05f;                // opacity change per frame
    engine::Ref<engine::Graphic> text;  // the graphic on this object (found at creation)
    float alphaNow = 0;                 // the current opacity
    bool isIn = false;                  // the opacity is rising

protected:
    void awake() override;
    void start() override;

private:
    void step();
};

}  // namespace lumenhall
