#pragma once
// A picture for images and inline text icons: part of a texture.

#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect uv{0, 0, 1, 1};  // 0..1 of the texture, origin bottom-left of the picture
    // Texture pixels at each edge that a sliced image keeps unstretched (its corners and
    // rims); the middle stretches. x left, y bottom, z right, w top.
    Vec4 border{0, 0, 0, 0};

    // Size in texture pixels (0 without a texture).
    float pixelWidth() const { return texture ? texture->width() * uv.width : 0; }
    float pixelHeight() const { return texture ? texture->height() * uv.height : 0; }
    float aspect() const { return pixelHeight() > 0 ? pixelWidth() / pixelHeight() : 1; }
};

}  // namespace engine
