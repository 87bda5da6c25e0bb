/*
 * Animates a popup and destroys its object when the animation ends. setPopup and setPopupJump both
 * write the text, build one sequence from the popup's current position and hang autoDestroy on its
 * completion. The first appended tween sets the start and the joined ones run beside it, so the
 * longest of them decides how long the object lives.
 */
#include "game/ui/PopupTextCtrl.h"

#include <cstdio>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/RuntimeParts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace lumenhall {
namespace {

// InExpo keeps the graphic close to its starting alpha for most of the duration and drops it near
// the end, so the text stays readable.
engine::Tween fadeGraphic(engine::TweenManager& tweens, engine::Graphic& graphic, float endAlpha,
                          float duration) {
    engine::Graphic* g = &graphic;
    return tweens
        .fade([g] { return g->color; }, [g](engine::Color c) { g->color = c; }, endAlpha, duration)
        .setEase(engine::Ease::InExpo)
        .setTarget(graphic);
}

}  // namespace

// A fontSize of 0 or less keeps the label's present size.
void PopupTextCtrl::setText(const std::string& str, float fontSize) {
    engine::Label* label = thisText.get();
    if (!label) return;
    label->setText(str);
    if (fontSize > 0) label->setFontSize(fontSize);
}

void PopupTextCtrl::setPopup(const std::string& str, PopupType type, float fontSize) {
    setText(str, fontSize);
    // Jump gets its text only: no sequence is built, so nothing here moves or destroys the popup.
    // setPopupJump is the call that does both.
    if (type == PopupType::Jump) return;

    engine::Runtime& rt = runtime();
    engine::TweenManager& tweens = engine::tweensOf(rt);
    engine::Transform& self = transform();
    engine::Sequence seq = tweens.sequence().setTarget(*this);

    if (type == PopupType::Normal) {
        seq.append(tweens.punchScale(self, engine::Vec3::one() * punchScale, punchDuration, 1, 1));
        if (engine::Label* text = thisText.get()) seq.join(fadeGraphic(tweens, *text, 0, lifeTime));
        if (engine::Image* bg = bgSpr.get()) seq.join(fadeGraphic(tweens, *bg, 0, lifeTime));
        // targetPos is an offset from where the popup stands now, not a destination. OutExpo
        // covers most of it early and then slows down.
        seq.join(tweens.localMove(self, self.localPosition() + targetPos, lifeTime)
                     .setEase(engine::Ease::OutExpo));
    } else {
        // The hop falls a little below where it started, off to one side.
        const float dy = -engine::randomOf(rt).range(0.5f, 1.0f);
        // JumpToRight lands 0 to 4 units to the right, and the remaining type the same range to
        // the left. From x 10, y 10 with dx 3 and dy -0.7 the hop ends at x 13, y 9.3.
        const float dx = type == PopupType::JumpToRight ? engine::randomOf(rt).range(0.0f, 4.0f)
                                                        : engine::randomOf(rt).range(-4.0f, 0.0f);
        const float height = engine::randomOf(rt).range(1.0f, 2.0f);
        seq.append(tweens.punchScale(self, {0.5f, 0.5f, 0.5f}, 0.2f, 10, 1));
        if (engine::Label* text = thisText.get()) seq.join(fadeGraphic(tweens, *text, 0.3f, 0.6f));
        // The hop and the text's fade take 0.6 s, but this fade takes lifeTime. With lifeTime 1
        // the background holds the sequence open, and autoDestroy waits until 1 s.
        if (engine::Image* bg = bgSpr.get()) seq.join(fadeGraphic(tweens, *bg, 0, lifeTime));
        seq.join(
            tweens.localJump(self, self.localPosition() + engine::Vec3{dx, dy, 0}, height, 1, 0.6f)
                .setEase(engine::Ease::Linear));
    }
    seq.onComplete([this] { autoDestroy(); });
}

void PopupTextCtrl::setPopupJump(const std::string& str, float delay) {
    setText(str, 0);
    engine::Runtime& rt = runtime();
    engine::TweenManager& tweens = engine::tweensOf(rt);
    engine::Transform& self = transform();
    // Unlike the hops in setPopup, this one lands above its start, by 16 to 32 units, and may go
    // to either side.
    const float dy = engine::randomOf(rt).range(16.0f, 32.0f);
    const float dx = engine::randomOf(rt).range(-32.0f, 32.0f);
    const float height = engine::randomOf(rt).range(1.0f, 4.0f);

    engine::Sequence seq = tweens.sequence().setTarget(*this);
    // The wait must be appended before the punch, because the joined tweens start with the punch.
    // With delay 0.5 the punch, fade and hop all begin at 0.5 s, and the popup is destroyed at 0.9
    // s.
    if (delay > 0) seq.appendInterval(delay);
    seq.append(tweens.punchScale(self, {0.5f, 0.5f, 0.5f}, 0.2f, 10, 1));
    if (engine::Label* text = thisText.get()) seq.join(fadeGraphic(tweens, *text, 0.3f, 0.4f));
    // The end is fixed now; the hop starts from wherever the popup is when the wait ends.
    seq.join(tweens.localJump(self, self.localPosition() + engine::Vec3{dx, dy, 0}, height, 1, 0.4f)
                 .setEase(engine::Ease::Linear));
    seq.onComplete([this] { autoDestroy(); });
}

void PopupTextCtrl::autoDestroy() {
    // Ends the tweens bound to this transform before the object goes, so that none is left writing
    // to it.
    engine::tweensOf(runtime()).killTarget(&transform(), true);
    object().destroy();
}

void PopupTextCtrl::testPopup() {
    char digits[8];
    // Pads to three digits, so 7 shows as "popup test 007".
    std::snprintf(digits, sizeof digits, "%03d", engine::randomOf(runtime()).range(0, 100));
    setPopup(std::string("popup test ") + digits, PopupType::Normal, 0);
}

}  // namespace lumenhall
