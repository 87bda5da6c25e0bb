#pragma once
// The settings of a scrolling material, kept on the scene object; the scrolling
// itself is left to whoever reads them.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace lumenhall {

class UVScroll : public engine::Component {
public:
    float scrollSpeedX = 0.1f;  // texture widths per second
    float scrollSpeedY = 0.1f;  // texture heights per second
    std::shared_ptr<engine::Material> material;
};

}  // namespace lumenhall
