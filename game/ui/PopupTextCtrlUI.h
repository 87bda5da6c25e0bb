#pragma once
// A floating text on a UI root (the money a visitor pays, the shards a meteor brings): it
// pops in, jumps up at once and hangs there nearly opaque, vanishes at the very end of its
// lifeTime, then destroys its object. The template lays out the group and the label, and
// may give the text a dark copy just below it and a plate behind it, which rise with it;
// the plate is made as wide as the text.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class Label;
class RectTransform;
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
    // Optional: a dark copy of the text a little below it, icons left out, so the text
    // keeps its edge over bright ground.
    engine::Ref<engine::Label> shadowText;
    // Optional: the plate behind the text; its width becomes the text's, plus the padding.
    engine::Ref<engine::RectTransform> plate;
    float platePadding = 0.55f;  // font sizes of plate beside the text, on each side
    float popInSec = 0.18f;      // the popup springs up from popInScale to its size
    float popInScale = 0.6f;

    // Shows `str` after `delay` seconds (when > 0) of standing still; `fontSize` > 0
    // replaces the label's size.
    void setPopup(const std::string& str, float delay, float fontSize);
    // Finishes the tweens on this object's own position, rotation and scale, then
    // destroys the object (at the end of the frame).
    void autoDestroy();
    // Development aid: "popup test " and three random digits.
    void testPopup();

    // About how wide `markup` is laid out at `fontSize` (label units): icons a font size
    // each, figures and Latin letters a little over half, wide scripts a whole one.
    static float estimatedWidth(const std::string& markup, float fontSize, bool bold);
    // `markup` with every icon made invisible: the same layout, text only.
    static std::string withoutIcons(const std::string& markup);
};

}  // namespace lumenhall
