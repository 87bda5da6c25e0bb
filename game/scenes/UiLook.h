#pragma once
// The night-sky look of the top UI's builders: the palette of UiPanels.cpp and
// the few ways an element is placed, filled or captioned on the 1080 x 1920
// reference canvas.

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace lumenhall::uilook {

inline constexpr engine::Color kPlate{0.035f, 0.045f, 0.13f, 0.84f};  // the sky shows through
inline constexpr engine::Color kRim{0.55f, 0.66f, 1.0f, 0.38f};       // faint starlight edge
inline constexpr engine::Color kText{0.93f, 0.95f, 1.0f, 1};
inline constexpr engine::Color kSoftText{0.68f, 0.76f, 0.96f, 1};
inline constexpr engine::Color kGold{1.0f, 0.86f, 0.40f, 1};
inline constexpr engine::Color kShardBlue{0.62f, 0.88f, 1.0f, 1};
inline constexpr engine::Color kButtonFace{0.20f, 0.27f, 0.60f, 0.96f};
inline constexpr engine::Color kButtonRim{1.0f, 0.86f, 0.40f, 0.75f};
inline constexpr float kRimWidth = 3;

inline engine::Object& child(engine::Object& parent, const char* name) {
    return parent.scene().createObject(name, &parent);
}

// A rectangle of `size` whose `pivot` sits `pos` from the anchor point `anchor` of the parent.
inline engine::RectTransform& placed(engine::Object& o, engine::Vec2 anchor, engine::Vec2 pivot,
                                     engine::Vec2 pos, engine::Vec2 size) {
    auto& rect = o.addComponent<engine::RectTransform>(size);
    rect.setAnchors(anchor, anchor);
    rect.setPivot(pivot);
    rect.setAnchoredPosition(pos);
    return rect;
}

inline engine::RectTransform& stretched(engine::Object& o, float inset = 0) {
    auto& rect = o.addComponent<engine::RectTransform>();
    rect.stretch(inset, inset, inset, inset);
    return rect;
}

inline engine::Image& fill(engine::Object& o, engine::Color color, bool takesTouches) {
    auto& image = o.addComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = takesTouches;
    return image;
}

// A plate in `color` framed by a rim on `o`; content goes on the returned inner object.
// The rim takes the touches, so nothing beneath the plate hears them.
inline engine::Object& plateOn(engine::Object& o, engine::Color rim, engine::Color color) {
    fill(o, rim, true);
    engine::Object& inner = child(o, "Plate");
    stretched(inner, kRimWidth);
    fill(inner, color, false);
    return inner;
}

inline engine::Label& label(engine::Object& o, float size, engine::Color color,
                            engine::TextAlignH alignH, bool bold = false) {
    auto& text = o.addComponent<engine::Label>("", size);
    text.color = color;
    text.alignH = alignH;
    text.alignV = engine::TextAlignV::Middle;
    text.bold = bold;
    return text;
}

inline std::string spriteTag(int id) {
    return "<sprite=" + std::to_string(id) + ">";
}

}  // namespace lumenhall::uilook
