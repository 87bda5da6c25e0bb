#pragma once
// A picture filling its rectangle: a sprite, or a whole texture (video frames,
// generated pictures), or a plain tinted rectangle when it has neither.

#include <array>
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

// One piece of a sliced image: where it goes (local units) and what of the texture it shows.
struct ImageSlice {
    Rect rect;
    Rect uv;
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
    // Nine-slice: the sprite's borders keep their size (rounded corners stay round on any
    // panel) and only the middle stretches. Ignores fill and preserveAspect.
    bool sliced = false;
    // Local units per border texel of a sliced image (0.5 draws a 64-texel corner 32 wide).
    float borderScale = 1;
    // Local units a sliced image reaches past its rectangle on every side: a soft shadow
    // drawn round a panel without moving the panel's layout (touches keep to the rectangle).
    float outset = 0;

    // The part of the rectangle drawn (local units) after fill and aspect, and
    // the matching texture coordinates.
    Rect drawRect() const;
    Rect drawUv() const;
    // A sliced image's pieces, corners first row by row from the bottom; fewer than nine
    // when a border is zero or the rectangle is smaller than its borders (they shrink to fit).
    int slices(std::array<ImageSlice, 9>& out) const;
};

}  // namespace engine
