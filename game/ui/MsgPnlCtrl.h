#pragma once
// The passing message: it pops up from a tenth of its size, stays a while,
// then drifts by `dir` while it fades and disappears. A new message cuts the
// one showing short and pops up afresh; a touch on it dismisses it at once.
// While showing it takes the touches that fall on it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandler.h"
#include "engine/math/Math.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Label;
class RectTransform;
class UiGroup;
}  // namespace engine

namespace lumenhall {

class MsgPnlCtrl : public engine::Component, public engine::PointerHandler {
public:
    MsgPnlCtrl() : PointerHandler(engine::kPointerDown) {}

    static constexpr float kPopSeconds = 0.1f;    // the background grows to full size
    static constexpr float kFadeSeconds = 0.2f;   // fading in, and fading out
    static constexpr float kDriftSeconds = 0.4f;  // moving by dir at the end
    static constexpr float kPopScale = 0.1f;      // the size it pops up from

    engine::Vec2 dir{0, -16};  // where the message drifts while it fades out, UI units
    engine::Ref<engine::UiGroup> thisCG;
    engine::Ref<engine::RectTransform> bgImg;
    engine::Ref<engine::Label> msgText;
    engine::Sequence fadeInOutSeq;  // the current message's animation

    // Shows `str` after `delay` seconds for `lifeTime` seconds, plus its pop-up and fade-out.
    void setPnl(const std::string& str, float lifeTime, float delay);
    // Ends the message showing now: hidden, touches go through. Nothing when none shows.
    void hidePnl();

    void onPointerDown(const engine::PointerEventData& data) override;

    // Binds the widgets the way the panel is laid out: the group on this object,
    // the child "bgImg" and the label on its child "msgText".
    void bindWidgets();

private:
    void endMessage();
};

}  // namespace lumenhall
