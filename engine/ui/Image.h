#pragma once
// A picture filling its rectangle: a sprite, or a whole texture (video frames,
// generated pictures), or a plain tinted rectangle when it has neither.

#include <memory>

#include "engine/math/Rect.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageFill {
    None,        // the whole rectangle
    Horizontal,  // the left fillAmount of it (the right, with fillFromEnd)
    Vertical,    // the bottom fillAmount of it (the top, with fillFromEnd)
};

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(std::shared_ptr<Sprite> s, Color tint = Color::white()) : sprite(std::move(s)) {
        color = tint;
    }

    std::shared_ptr<Sprite> sprite;
    // Used when there is no sprite: the whole texture through uvRect.
    std::shared_ptr<Texture> texture;
    // Texture coordinates shown (scrolling textures move x, y), 0..1, origin bottom-left.
    Rect uvRect{0, 0, 1, 1};
    ImageFill fill = ImageFill::None;
    float fillAmount = 1;  // 0..1
    bool fillFromEnd = false;
    // Keeps the sprite's aspect inside the rectangle (centred, letterboxed).
    bool preserveAspect = false;

    // The part of the rectangle drawn (local units) after fill and aspect, and
    // the matching texture coordinates.
    Rect drawRect() const;
    Rect drawUv() const;
};

}  // namespace engine
