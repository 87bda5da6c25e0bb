#pragma once
// A floating text in the 3D scene: a label over a background plate that springs,
// rises or hops and fades, then destroys its object. The template lays out the
// label and the plate (a world-space canvas below the popup's own object) and
// may change the tuning values below.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/core/Enums.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace lumenhall {

class PopupTextCtrl : public engine::Component {
public:
    float lifeTime = 1;                   // seconds of the fade and rise
    float punchScale = 0.5f;              // strength of the scale spring of Normal
    float punchDuration = 0.2f;           // seconds of that spring
    engine::Ref<engine::Image> bgSpr;     // the background plate
    engine::Ref<engine::Label> thisText;  // the text
    engine::Vec3 targetPos{0, 0.6f, 0};   // rise of Normal, local units

    // Shows `str` with the animation of `type`; `fontSize` > 0 replaces the label's size.
    // Jump builds nothing: the popup keeps its text and stays (its hop is setPopupJump).
    void setPopup(const std::string& str, PopupType type, float fontSize);
    // Shows `str` with a hop, after `delay` seconds when `delay` > 0.
    void setPopupJump(const std::string& str, float delay);
    // Finishes the tweens on this object's own position, rotation and scale, then
    // destroys the object (at the end of the frame).
    void autoDestroy();
    // Development aid: a Normal popup reading "popup test " and three random digits.
    void testPopup();

private:
    void setText(const std::string& str, float fontSize);
};

}  // namespace lumenhall
