#pragma once
// A floating text on a UI root (the money a visitor pays): it jumps up at once and
// hangs there nearly opaque, vanishes at the very end of its lifeTime, then
// destroys its object. The template lays out the group and the label.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class Label;
class UiGroup;
}  // namespace engine

namespace lumenhall {

class PopupTextCtrlUI : public engine::Component {
public:
    // Seconds of the fade and rise; callers read it to know when the popup is gone.
    float lifeTime = 1;
    engine::Ref<engine::UiGroup> thisCG;  // the popup's opacity
    engine::Ref<engine::Label> thisText;  // the text
    engine::Vec2 targetPos{0, 0.5f};      // rise of the label, UI units

    // Shows `str` after `delay` seconds (when > 0) of standing still; `fontSize` > 0
    // replaces the label's size.
    void setPopup(const std::string& str, float delay, float fontSize);
    // Finishes the tweens on this object's own position, rotation and scale, then
    // destroys the object (at the end of the frame).
    void autoDestroy();
    // Development aid: "popup test " and three random digits.
    void testPopup();
};

}  // namespace lumenhall
