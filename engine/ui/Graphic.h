#pragma once
// Something drawn on a canvas inside its RectTransform: an Image or a Label.
// Graphics are drawn in hierarchy order (a later sibling over an earlier one)
// and, when raycastTarget is set, take pointer hits inside their rectangle.

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();  // tint, straight alpha; multiplied by the UI groups' alpha
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    void setAlpha(float a) { color.a = a; }
    float alpha() const { return color.a; }
};

}  // namespace engine
