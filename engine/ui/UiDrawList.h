#pragma once
// What a canvas root draws, in order: every active, enabled graphic below it in
// hierarchy order (parents before children, earlier siblings first), with the
// UI groups' alpha folded into the colour, and the rectangle of the nearest clips
// (RectClip) above it. Fully transparent graphics are left out, and so are graphics
// wholly outside their clip.

#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class Image;
class Label;

struct UiDrawItem {
    const Graphic* graphic = nullptr;
    const Image* image = nullptr;  // exactly one of image / label is set
    const Label* label = nullptr;
    Mat4 matrix;      // the graphic's local -> world (screen pixels for screen-space roots)
    Rect rect;        // the graphic's rectangle in its local space
    Color color;      // tint with the groups' alpha multiplied in
    float alpha = 1;  // the groups' alpha alone
    // Screen pixels per local unit on screen-space roots (for rasterising text
    // crisply); world units per local unit on world-space roots.
    float pixelScale = 1;
    // The screen rectangle the graphic is cut to (screen-space roots), where `clipped`.
    bool clipped = false;
    Rect clip;
};

class UiDrawList {
public:
    static std::vector<UiDrawItem> collect(const Canvas& root);
};

}  // namespace engine
