/*
 * Looks the rectangle up on the graphic's own object at each call; the result may be null.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return object().getComponent<RectTransform>();
}

}  // namespace engine
