#pragma once
// The night-sky look of the interface, in one place: the palette, the generated
// kit (rounded panels with a soft shadow and a gradient fill, inset cells, primary
// and secondary buttons with pressed and disabled faces, rounded bars, badges,
// glows, the dimmed backdrop behind dialogs and menus) and the few ways an
// element is placed, filled or captioned on the 1080 x 1920 reference canvas.
// Every picture is drawn by this code once per process and shared.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace lumenhall::uilook {

inline constexpr engine::Color kPlate{0.035f, 0.045f, 0.13f, 0.84f};  // the sky shows through
inline constexpr engine::Color kRim{0.55f, 0.66f, 1.0f, 0.38f};       // faint starlight edge
inline constexpr engine::Color kText{0.93f, 0.95f, 1.0f, 1};
inline constexpr engine::Color kSoftText{0.68f, 0.76f, 0.96f, 1};
inline constexpr engine::Color kGold{1.0f, 0.86f, 0.40f, 1};
inline constexpr engine::Color kShardBlue{0.62f, 0.88f, 1.0f, 1};
inline constexpr engine::Color kButtonFace{0.20f, 0.27f, 0.60f, 0.96f};
inline constexpr engine::Color kButtonRim{1.0f, 0.86f, 0.40f, 0.75f};
inline constexpr engine::Color kNextGreen{0.62f, 1.0f, 0.70f, 1};
inline constexpr engine::Color kShortRed{1.0f, 0.45f, 0.42f, 1};
inline constexpr engine::Color kDim{0.0f, 0.0f, 0.03f, 0.62f};  // behind a dialog
inline constexpr engine::Color kCover{0.005f, 0.008f, 0.03f, 1};
inline constexpr float kRimWidth = 3;
// Kept clear along the top edge for a phone's notch and status bar, canvas units.
inline constexpr float kSafeTop = 56;
// A currency's colour: its amounts are written in it wherever they appear.
inline constexpr engine::Color kMoneyColor = kGold;
inline constexpr engine::Color kShardColor = kShardBlue;

// ---- the generated kit ----

enum class Kit {
    Panel,             // a raised night-blue plate with a starlight rim and a soft shadow
    Cell,              // an inset plate inside a panel (list cells, rows)
    Primary,           // the button that does the thing: bright blue, gold rim
    PrimaryPressed,    // ... held down
    Secondary,         // a quieter button: deep blue, starlight rim
    SecondaryPressed,  // ... held down
    Disabled,          // a button that cannot act now: grey
    BarBack,           // the groove of a level bar
    BarFill,           // its gold fill
    Badge,             // a round red "something to do here" mark
    Glow,              // a soft round light (halos, the logo, beacons)
    MenuBackdrop,      // a shade rising from the bottom edge behind an open menu
    // Lights for the sky and the hall (additive, on meshes and world-space canvases).
    Star,      // a bright core with a halo and four soft rays
    LineGlow,  // across a constellation's line: a bright core fading to both edges
    Ring,      // a thin bright ring, for bursts
    Beam,      // across a beam of light, fading to its edges and towards its far end
    Streak,    // a meteor: a bright head on the right, its trail fading to the left
    Bubble,    // a round speech bubble with a tail at the bottom, lit from the top left
    // A dark pill with round ends, a soft shadow and a light rim that takes the image's tint
    // (a currency's colour), behind an amount floating over the scene. Sliced at its ends
    // only: drawn at kPillHeight, with its shadow kitOutset(Kit::Pill) round it.
    Pill,
};
inline constexpr float kPillHeight = 80;  // local units of a pill at border scale 1
// The shared picture of `kit`.
std::shared_ptr<engine::Sprite> kitSprite(Kit kit);
// Every kit picture, made now on the calling thread (the frame thread: making them is not safe
// from two threads). They are painted on first use, so another thread may paint them ahead
// (engine::paintAhead) before a scene draws them.
std::vector<std::shared_ptr<const engine::Texture>> kitTextures();
// Local units the sliced picture reaches past its rectangle (the shadow round a panel).
float kitOutset(Kit kit);

// `o`'s own picture becomes the kit's `look`, nine-sliced to any size.
engine::Image& kitImage(engine::Object& o, Kit look, bool takesTouches);
// A panel (or cell, or button face) on `o`; content goes on the returned inner object,
// inset by the rim. `o` takes the touches, so nothing beneath the plate hears them.
engine::Object& kitPlateOn(engine::Object& o, Kit look);
// A button's face on `o`: `rest`, and its pressed face while held.
engine::Object& buttonFaceOn(engine::Object& o, Kit rest);
// A badge in the top-right corner of `o`, hidden; the caller's controller shows it.
engine::Object& badgeOn(engine::Object& o, float size = 52);
// A level bar's groove with its fill and a "3 / 5" caption centred on it; returns the bar
// object (the slider goes on it) and sets `fillRect` and `caption`.
engine::Object& levelBar(engine::Object& parent, const char* name, engine::Vec2 topLeft,
                         engine::Vec2 size, engine::RectTransform*& fillRect,
                         engine::Label*& caption);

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

// The night-blue panel on `o`; content goes on the returned inner object.
inline engine::Object& plateOn(engine::Object& o) {
    return kitPlateOn(o, Kit::Panel);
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

// Placed from the parent's top-left corner, x right, y down.
inline engine::RectTransform& fromTopLeft(engine::Object& o, engine::Vec2 pos, engine::Vec2 size) {
    return placed(o, {0, 1}, {0, 1}, {pos.x, -pos.y}, size);
}

// A one-line label on a new child `name` of `parent`, placed from its top-left corner.
inline engine::Label& textAt(engine::Object& parent, const char* name, engine::Vec2 pos,
                             engine::Vec2 size, float fontSize, engine::Color color,
                             engine::TextAlignH alignH, bool bold = false) {
    engine::Object& o = child(parent, name);
    fromTopLeft(o, pos, size);
    engine::Label& text = label(o, fontSize, color, alignH, bold);
    text.wrap = false;
    return text;
}

inline std::string spriteTag(int id) {
    return "<sprite=" + std::to_string(id) + ">";
}

}  // namespace lumenhall::uilook
