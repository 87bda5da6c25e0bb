/*
 * Fills the popup's label, its optional shadow and plate, then plays the animation that ends in
 * the object's destruction. Two animations run side by side: a pop-in on the object's own scale,
 * which starts at once, and a sequence that waits out the delay, fades the group while the parts
 * rise, and calls autoDestroy. The plate is sized from a width estimated per character.
 */
#include "game/ui/PopupTextCtrlUI.h"

#include <cstdio>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/RuntimeParts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiGroup.h"

namespace lumenhall {
namespace {

// Advance of one code point per unit of font size, near enough for a plate round it.
float advanceOf(char32_t c) {
    // The tests run from narrow to general: the ASCII line takes what the ones above it leave,
    // such as lower-case letters and other signs.
    if (c == U' ') return 0.26f;
    if (c == U'.' || c == U',' || c == U'\'' || c == U':') return 0.28f;
    if (c >= U'0' && c <= U'9') return 0.58f;
    if (c >= U'A' && c <= U'Z') return 0.66f;
    if (c < 0x80) return 0.56f;
    return c >= 0x1100 ? 1.0f : 0.62f;  // Hangul, kana and Han are square
}

// From `from` to 1 as k goes 0..1, overshooting by about a tenth on the way (a "back" curve).
float popScale(float from, float k) {
    constexpr float kBack = 1.70158f;
    const float x = k - 1;
    const float back = 1 + (kBack + 1) * x * x * x + kBack * x * x;
    return from + (1 - from) * back;
}

}  // namespace

// Plain "A 1" at size 20 gives (0.66 + 0.26 + 0.58) * 20 = 30, or 31.8 in bold.
float PopupTextCtrlUI::estimatedWidth(const std::string& markup, float fontSize, bool bold) {
    float width = 0;
    for (const engine::RichText::Span& span :
         engine::RichText::parse(markup, engine::Color::white(), fontSize)) {
        if (span.kind == engine::RichText::Kind::Sprite) {
            width += span.size;
            continue;
        }
        float run = 0;
        for (char32_t c : span.text) run += advanceOf(c);
        width += run * span.size * (bold || span.bold ? 1.06f : 1.0f);
    }
    return width;
}

std::string PopupTextCtrlUI::withoutIcons(const std::string& markup) {
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t tag = markup.find("<sprite", at);
        // npos is passed on when there is no tag, so one test ends the loop both for no further
        // icon and for a tag that is never closed; the rest is then copied unchanged.
        const std::size_t end = tag == std::string::npos ? tag : markup.find('>', tag);
        if (end == std::string::npos) break;
        out.append(markup, at, tag - at);
        // A fully transparent colour keeps the icon's room and hides it.
        out += "<#00000000>";
        out.append(markup, tag, end + 1 - tag);
        out += "</color>";
        at = end + 1;
    }
    out.append(markup, at, std::string::npos);
    return out;
}

void PopupTextCtrlUI::setPopup(const std::string& str, float delay, float fontSize) {
    engine::Label* label = thisText.get();
    if (label) {
        label->setText(str);
        if (fontSize > 0) label->setFontSize(fontSize);
    }
    engine::Label* shadow = shadowText.get();
    if (shadow) {
        shadow->setText(withoutIcons(str));
        // Read back from the label, so the shadow also follows a size replaced just above.
        if (label) shadow->setFontSize(label->fontSize());
    }
    engine::RectTransform* back = plate.get();
    if (back && label) {
        const float size = label->fontSize();
        // With a text 30 wide at size 20 and padding 0.55, the plate becomes 30 + 2 * 0.55 * 20 =
        // 52 wide; its height stays.
        back->setSizeDelta({estimatedWidth(str, size, label->bold) + 2 * platePadding * size,
                            back->sizeDelta().y});
    }

    engine::TweenManager& tweens = engine::tweensOf(runtime());
    if (popInSec > 0) {
        engine::Transform* t = &transform();
        const float from = popInScale;
        t->setLocalScale(engine::Vec3::one() * from);
        // The tween is linear because popScale already shapes the curve. Its target is the
        // transform, which is how autoDestroy finds it.
        tweens
            .fromTo(
                [t, from](float k) { t->setLocalScale(engine::Vec3::one() * popScale(from, k)); },
                0.0f, 1.0f, popInSec)
            .setEase(engine::Ease::Linear)
            .setTarget(*t);
    }
    // Targeted at the component, not the transform, so the killTarget in autoDestroy, called from
    // this sequence's own completion, is not aimed at it.
    engine::Sequence seq = tweens.sequence().setTarget(*this);
    if (delay > 0) seq.appendInterval(delay);
    // InExpo keeps the popup nearly opaque until the end; OutExpo does most of the
    // rise in the first instants.
    if (engine::UiGroup* group = thisCG.get()) {
        seq.append(tweens
                       .to([group] { return group->alpha; }, [group](float a) { group->alpha = a; },
                           0.0f, lifeTime)
                       .setEase(engine::Ease::InExpo)
                       .setTarget(*group));
    } else {
        // Without a group an empty stretch of the same length takes the fade's place, so the rises
        // still start after the delay.
        seq.appendInterval(lifeTime);
    }
    // The plate and the shadow rise with the text.
    engine::Transform* risers[] = {label ? &label->transform() : nullptr,
                                   shadow ? &shadow->transform() : nullptr,
                                   back ? &back->transform() : nullptr};
    for (engine::Transform* t : risers) {
        if (!t) continue;
        seq.join(tweens
                     .localMove(*t, t->localPosition() + engine::Vec3{targetPos.x, targetPos.y, 0},
                                lifeTime)
                     .setEase(engine::Ease::OutExpo));
    }
    seq.onComplete([this] { autoDestroy(); });
}

void PopupTextCtrlUI::autoDestroy() {
    // The pop-in can outlast the sequence when popInSec is longer than the delay plus lifeTime; it
    // holds a raw pointer to this transform, so it is ended before the object goes.
    engine::tweensOf(runtime()).killTarget(&transform(), true);
    object().destroy();
}

void PopupTextCtrlUI::testPopup() {
    char digits[8];
    // Zero-padded to three figures, so 7 reads "007".
    std::snprintf(digits, sizeof digits, "%03d", engine::randomOf(runtime()).range(0, 100));
    setPopup(std::string("popup test ") + digits, 0, 0);
}

}  // namespace lumenhall
