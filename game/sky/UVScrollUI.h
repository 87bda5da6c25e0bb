#pragma once
// Scrolls the texture of a UI image: its UV origin moves with the running time
// and wraps, so the picture tiles endlessly.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace lumenhall {

class UVScrollUI : public engine::Component {
public:
    engine::Ref<engine::Image> thisRawImg;
    float scrollSpeedX = 0.1f;  // texture widths per second
    float scrollSpeedY = 0.1f;  // texture heights per second

protected:
    void update() override;
};

}  // namespace lumenhall
