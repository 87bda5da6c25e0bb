#pragma once
// A speech bubble over a visitor showing one icon from the sprite manager's list.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace lumenhall {

class BubbleUICtrl : public engine::Component {
public:
    engine::Ref<engine::Image> iconImg;

    // The icon becomes the sprite manager's sprite `sprID`, drawn from the runtime's
    // sprite registry (empty when the registry has no picture of that name).
    void setBubbleIcon(int sprID);
};

}  // namespace lumenhall
