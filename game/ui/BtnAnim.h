#pragma once
// The press-and-release look of a button: it swells and lights up while
// pressed, and springs back and dims when let go. It answers the pointer
// whether or not the button is interactable.
//
// Each new press or release replaces the one still playing, so a long release
// spring never pulls a button that is pressed again back to its rest size.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandler.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace lumenhall {

class BtnAnim : public engine::Component, public engine::PointerHandler {
public:
    BtnAnim()
        : PointerHandler(engine::kPointerDown | engine::kPointerUp | engine::kPointerExit |
                         engine::kPointerClick) {}

    static constexpr engine::Color kPressedTint{1, 1, 1, 1};
    static constexpr engine::Color kRestTint{0.5f, 0.5f, 0.5f, 1};

    float pressedSize = 1.1f;      // scale factor while pressed
    float pressDuration = 0.2f;    // seconds of the press scale and of both tints
    float releaseDuration = 0.5f;  // seconds of the release scale
    engine::Ease releaseEaseType = engine::Ease::OutElastic;
    engine::Ref<engine::Image> btnImg;  // tinted when set
    // The face that shows pressedSpr while held, when it shows restSpr (a disabled face
    // set meanwhile by the button's owner is left alone).
    engine::Ref<engine::Image> faceImg;
    std::shared_ptr<engine::Sprite> restSpr;
    std::shared_ptr<engine::Sprite> pressedSpr;
    engine::Vec3 originalSize = engine::Vec3::one();  // rest scale; never read from the object
    bool isPressed = false;

    void onPointerDown(const engine::PointerEventData& data) override;
    void onPointerUp(const engine::PointerEventData& data) override;
    void onPointerExit(const engine::PointerEventData& data) override;
    void onPointerClick(const engine::PointerEventData& data) override;

private:
    // Whichever of up, exit or click comes first releases.
    void release();
    void tint(engine::Color to, bool settleAtEnd);

    engine::Tween scaleTween_;
    engine::Tween tintTween_;
};

}  // namespace lumenhall
