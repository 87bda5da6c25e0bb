/*
 * Draws the interface's pictures in code and puts them on objects. A request goes to kitSprite,
 * which looks in a per-process array by kind and calls make only when the slot is empty. make
 * describes each picture either as a rounded plate, shaded by its distance from the edge, or as a
 * colour function of position. The sprite exists at once, but its texture carries a painting
 * function that runs later. The helpers at the end dress objects with these shared sprites, and
 * they rely on marginOf naming the same margins the plates were drawn with.
 */
#include "game/scenes/UiLook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "game/ui/BtnAnim.h"

namespace lumenhall::uilook {
namespace {

using engine::Color;
using engine::Vec2;

// Counts on Pill being the last enumerator of Kit. A kind added after it would index past the end
// of kitSprite's array, and kitTextures would leave it out.
constexpr std::size_t kKitCount = static_cast<std::size_t>(Kit::Pill) + 1;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Eases from 0 at a to 1 at b with a flat slope at both ends, and holds those values outside. a
// and b must differ, since their difference is the divisor. For example, smoothstep(0.8, 1.0, 0.9)
// has t = 0.5 and gives 0.25 * 2 = 0.5.
float smoothstep(float a, float b, float x) {
    const float t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

// t is not clamped here, so a value outside 0..1 would overshoot both colours; callers clamp it
// first where it could.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Signed distance from p to a rectangle of half size `half` with rounded corners of `radius`,
// centred on the origin: negative inside.
float roundedBox(Vec2 p, Vec2 half, float radius) {
    // qx and qy are measured from the centre of the corner's circle, with abs folding all four
    // corners onto one.
    const float qx = std::abs(p.x) - half.x + radius;
    const float qy = std::abs(p.y) - half.y + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // Outside the corner square the hypot counts, inside it the larger of qx and qy. With half
    // {38, 46} and radius 26, the point (38, 0) has qx = 26 and qy = -20, so 26 + 0 - 26 = 0,
    // right on the edge. The centre has qx = -12 and qy = -20, so 0 - 12 - 26 = -38, the distance
    // to the nearest side.
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A rounded plate drawn into a picture with room for its shadow round it.
struct Plate {
    // The plates below fill these fields by position, so a field added, removed or moved here
    // silently shifts the numbers in every list. Only glow may be left out.
    int width, height;  // texels
    float margin;       // texels of room for the shadow on every side
    float radius;       // of the corners
    float rim;          // width of the rim
    Color top, bottom;  // the fill's gradient, straight alpha
    Color rimColor;     // its alpha is how much the rim shows over the fill
    float shadowAlpha;  // at the plate's edge, fading out over shadowSoft
    float shadowSoft;
    float drop;              // texels the shadow sits lower than the plate
    float highlight;         // 0..1: a light line just inside the upper rim
    Color glow{0, 0, 0, 0};  // a coloured light round the plate instead of a dark shadow
};

// A channel of 0..1 as a byte, to the nearest with halves up: what std::lround gives for these
// values (the sum is exact in double), without a library call for each of the kit's pixels.
uint8_t toByte(float v) {
    // A NaN passes through std::clamp unchanged because both of its comparisons are false, so the
    // test below has to catch it before the cast. As a rounding example, 0.5 scales to 127.5 and
    // becomes 128.
    const float scaled = clamp01(v) * 255;
    if (!(scaled >= 0)) return 0;  // not a number: what lround's answer gave as a byte
    return static_cast<uint8_t>(static_cast<int>(static_cast<double>(scaled) + 0.5));
}

// Works out each texel from its distance d to the plate's edge: fill gradient, then rim, then
// highlight, then the shadow beneath. The order matters, since each step blends over the colour
// left by the one before. The texture must hold four bytes per texel at p.width by p.height.
void paintPlate(engine::Texture& texture, const Plate& p) {
    const Vec2 centre{p.width * 0.5f, p.height * 0.5f};
    const Vec2 half{p.width * 0.5f - p.margin, p.height * 0.5f - p.margin};
    // The glow's alpha only chooses which colour is used; how strong the light or shadow is comes
    // from shadowAlpha in both cases.
    const Color shade = p.glow.a > 0 ? p.glow : Color{0.0f, 0.0f, 0.02f, 1};
    std::vector<uint8_t>& px = texture.mutablePixels();
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // Rows run from the top of the picture: y grows downwards here.
            const Vec2 at{x + 0.5f - centre.x, y + 0.5f - centre.y};
            const float d = roundedBox(at, half, p.radius);
            // Spreads the edge over one texel so that it looks smooth: d = -0.5 is fully covered,
            // d = 0 half, d = 0.5 not at all.
            const float cover = clamp01(0.5f - d);
            // The gradient runs over the plate alone, not its shadow room. In a button 112 texels
            // high with margin 10, t is (y + 0.5 - 10) / 92, so the rows of the margin clamp to an
            // end colour.
            const float t = clamp01((y + 0.5f - p.margin) / (p.height - 2 * p.margin));
            Color c = mix(p.top, p.bottom, t);
            // With a rim of 3 this is full from the edge to 2.5 texels inside and gone at 3.5. The
            // blend also lifts alpha towards 1, so the rim stays firmer than a translucent fill.
            const float rimAmount = clamp01(p.rim + 0.5f + d) * p.rimColor.a;
            c = {c.r + (p.rimColor.r - c.r) * rimAmount, c.g + (p.rimColor.g - c.g) * rimAmount,
                 c.b + (p.rimColor.b - c.b) * rimAmount, c.a + (1 - c.a) * rimAmount};
            // A line about two rows thick, fading over the next row on each side. For a button it
            // centres on 10 + 3 + 3 = 16, so rows 15 and 16 get 0.75 and rows 14 and 17 get 0.25.
            // The last factor is 0 until one texel inside the rim, which keeps the line off the
            // rim at the rounded corners.
            const float line = p.highlight *
                               std::max(0.0f, 1 - std::abs(y + 0.5f - (p.margin + p.rim + 3)) / 2) *
                               clamp01(-d - p.rim - 1);
            // White is given the colour's own alpha, so the highlight brightens the plate without
            // making it more opaque.
            c = mix(c, {1, 1, 1, c.a}, line);
            // The same shape moved down by drop. It is at full strength until 2 texels inside its
            // edge and has faded out shadowSoft texels outside.
            const float sd = roundedBox({at.x, at.y - p.drop}, half, p.radius);
            const float shadow = p.shadowAlpha * (1 - smoothstep(-2, p.shadowSoft, sd));
            // The plate over its shadow, straight alpha out.
            const float plateA = c.a * cover;
            // The shadow shows only through what the plate leaves open. With plateA 0.5 and shadow
            // 0.4, outA is 0.5 + 0.4 * 0.5 = 0.7.
            const float outA = plateA + shadow * (1 - plateA);
            Color out{0, 0, 0, 0};
            // Straight alpha needs the weighted colours divided by outA, so a fully clear texel
            // must skip this and stay zero.
            if (outA > 0) {
                const float k = shadow * (1 - plateA);
                out = {(c.r * plateA + shade.r * k) / outA, (c.g * plateA + shade.g * k) / outA,
                       (c.b * plateA + shade.b * k) / outA, outA};
            }
            // The cast comes before the multiplication so that the index is computed in
            // std::size_t rather than int.
            const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 4;
            px[i] = toByte(out.r);
            px[i + 1] = toByte(out.g);
            px[i + 2] = toByte(out.b);
            px[i + 3] = toByte(out.a);
        }
    }
    // The loop writes straight into the pixel vector, so the texture is told once, after the last
    // byte.
    texture.markChanged();
}

// The kit's pictures are painted when first drawn, so a run that never draws (headless)
// never pays for them.
std::shared_ptr<engine::Sprite> drawPlate(const char* name, const Plate& p) {
    // The plate is captured by value because the painter runs after this function has returned,
    // when the caller's temporary is gone.
    auto texture = std::make_shared<engine::Texture>(name, p.width, p.height,
                                                     [p](engine::Texture& t) { paintPlate(t, p); });
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->texture = std::move(texture);
    // The border must take in everything that may not stretch: shadow room, corner and rim, plus 2
    // texels to spare. A button gives 10 + 26 + 3 + 2 = 41, which leaves 14 of its 96 columns and
    // 30 of its 112 rows to stretch.
    const float border = std::ceil(p.margin + p.radius + p.rim + 2);
    sprite->border = {border, border, border, border};
    return sprite;
}

// A picture of `size` texels from a function of its centre-relative position (-1..1, y up).
template <class F>
std::shared_ptr<engine::Sprite> drawRound(const char* name, int size, F colourAt) {
    // size and colourAt are copied into the painter for the same reason as in drawPlate. No border
    // is set, as these pictures are scaled whole.
    auto texture =
        std::make_shared<engine::Texture>(name, size, size, [size, colourAt](engine::Texture& t) {
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    // Samples texel centres and turns y over, as rows run downwards. At size 64
                    // the first texel is at (-0.984, 0.984).
                    const Vec2 p{(x + 0.5f) / size * 2 - 1, 1 - (y + 0.5f) / size * 2};
                    t.setPixel(x, y, colourAt(p));
                }
            }
        });
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->texture = std::move(texture);
    return sprite;
}

// Layers a red disc, its light rim and the white mark, then a soft shadow set slightly lower. The
// thresholds are in units of p, and multiplying by px turns a distance into texels so that each
// edge fades over one texel.
std::shared_ptr<engine::Sprite> drawBadge() {
    return drawRound("KitBadge", 64, [](Vec2 p) {
        const float r = std::hypot(p.x, p.y);
        const float px = 32;  // texels per unit of p
        const float cover = clamp01((0.86f - r) * px);
        Color c =
            mix({1.0f, 0.42f, 0.40f, 1}, {0.78f, 0.08f, 0.16f, 1}, clamp01(0.5f - p.y * 0.6f));
        c = mix(c, {1, 0.97f, 0.92f, 1}, clamp01((r - 0.70f) * px));  // a light rim
        // "!": a bar and a dot.
        const float bar = roundedBox({p.x, p.y - 0.16f}, {0.11f, 0.34f}, 0.1f);
        // The smaller of the two distances joins the bar and the dot into one shape.
        const float dot = std::hypot(p.x, p.y + 0.44f) - 0.12f;
        c = mix(c, {1, 1, 1, 1}, clamp01((0.02f - std::min(bar, dot)) * px));
        const float shadow = 0.45f * (1 - smoothstep(0.8f, 1.0f, std::hypot(p.x, p.y + 0.08f)));
        // The shadow is black, so it adds to alpha but has no colour term below. The floor of 1e-4
        // avoids dividing by zero where nothing is drawn.
        const float a = cover + shadow * (1 - cover);
        return Color{c.r * cover / std::max(a, 1e-4f), c.g * cover / std::max(a, 1e-4f),
                     c.b * cover / std::max(a, 1e-4f), a};
    });
}

std::shared_ptr<engine::Sprite> drawGlow() {
    return drawRound("KitGlow", 64, [](Vec2 p) {
        // In the corners of the square the distance passes 1, and a negative base under the
        // fractional power would give NaN, so it is capped. Halfway out the alpha is 0.5 to the
        // power 2.2, about 0.22.
        const float r = std::min(1.0f, std::hypot(p.x, p.y));
        const float a = std::pow(1 - r, 2.2f);
        return Color{1, 1, 1, a};
    });
}

// Every column is the same, so four are enough. Alpha is 0.78 at the bottom, half that at 31% of
// the height and zero from 62% upwards.
std::shared_ptr<engine::Sprite> drawBackdrop() {
    constexpr int kH = 128;
    auto texture =
        std::make_shared<engine::Texture>("KitMenuBackdrop", 4, kH, [](engine::Texture& t) {
            for (int y = 0; y < kH; ++y) {
                const float up = 1 - (y + 0.5f) / kH;  // 0 at the bottom edge
                const float a = 0.78f * (1 - smoothstep(0.0f, 0.62f, up));
                for (int x = 0; x < 4; ++x) t.setPixel(x, y, {0.0f, 0.005f, 0.03f, a});
            }
        });
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "KitMenuBackdrop";
    sprite->texture = std::move(texture);
    return sprite;
}

// A picture of `w` x `h` texels from a function of (u, v) in 0..1, v up.
template <class F>
std::shared_ptr<engine::Sprite> drawField(const char* name, int w, int h, F colourAt) {
    // Here too the painter owns copies of its inputs, and no border is set.
    auto texture =
        std::make_shared<engine::Texture>(name, w, h, [w, h, colourAt](engine::Texture& t) {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    t.setPixel(x, y, colourAt((x + 0.5f) / w, 1 - (y + 0.5f) / h));
                }
            }
        });
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->texture = std::move(texture);
    return sprite;
}

// Adds three falloffs: a tight core, a wide halo and two thin lines along the axes that make the
// four rays. The halo and rays are forced to zero at r = 1 and the core is negligible there, so
// the square's edge never shows. The max keeps the power's base from going negative in the
// corners.
std::shared_ptr<engine::Sprite> drawStar() {
    return drawRound("KitStar", 128, [](Vec2 p) {
        const float r = std::hypot(p.x, p.y);
        const float core = std::exp(-r * r * 180);
        const float halo = 0.55f * std::exp(-r * r * 14) * (1 - smoothstep(0.7f, 1.0f, r));
        const float rays = 0.5f * (std::exp(-std::abs(p.x) * 60) + std::exp(-std::abs(p.y) * 60)) *
                           std::pow(std::max(0.0f, 1 - r), 2.5f);
        const float a = clamp01(core + halo + rays);
        // White at the heart, a cool blue in the halo.
        const float white = clamp01(core * 1.5f + rays);
        return Color{0.75f + 0.25f * white, 0.85f + 0.15f * white, 1, a};
    });
}

std::shared_ptr<engine::Sprite> drawBubble() {
    return drawRound("KitBubble", 128, [](Vec2 p) {
        // The body a circle a little above the centre, the tail a rounded point below it.
        const Vec2 c{p.x, p.y - 0.1f};
        // The body spans y from -0.68 to 0.88 and the tail's tip is at -0.78, so only the last 0.1
        // of the tail sticks out.
        const float body = std::hypot(c.x, c.y) - 0.78f;
        const float ty = p.y + 0.78f;  // 0 at the tail's tip
        // A wedge that widens from 0 at the tip to a half width of 0.3 * 0.7 = 0.21, then stays
        // that wide inside the body. The -ty term cuts it off below the tip.
        const float tail = std::max(std::abs(p.x) - std::clamp(ty, 0.0f, 0.3f) * 0.7f, -ty);
        const float d = std::min(body, tail);
        const float px = 64;
        const float cover = clamp01((0.0f - d) * px + 0.5f);
        Color c1 = mix({1, 1, 1, 1}, {0.86f, 0.90f, 1.0f, 1}, clamp01(0.5f - p.y * 0.6f));
        // The tint starts 0.05 inside the outline and is full about 0.019 inside it.
        c1 = mix(c1, {0.62f, 0.70f, 0.95f, 1}, clamp01((d + 0.05f) * px * 0.5f));  // a rim
        // A highlight at the upper left, as on glass.
        const float shine =
            std::exp(-((p.x + 0.35f) * (p.x + 0.35f) + (p.y - 0.42f) * (p.y - 0.42f)) * 30);
        c1 = mix(c1, {1, 1, 1, 1}, clamp01(shine));
        const float shadow = 0.35f * (1 - smoothstep(-0.02f, 0.12f, d));
        const float a = cover + shadow * (1 - cover);
        const float k = cover / std::max(a, 1e-4f);
        return Color{c1.r * k, c1.g * k, c1.b * k, a * 0.96f};
    });
}

// Room round the pill for its shadow, texels.
constexpr float kPillMargin = 10;

std::shared_ptr<engine::Sprite> drawPill() {
    const float radius = kPillHeight * 0.5f;
    // With a height of 80 the radius is 40, so the picture is 2 * (10 + 40) + 16 = 116 by 100
    // texels.
    const Plate pill{static_cast<int>(2 * (kPillMargin + radius) + 16),
                     static_cast<int>(kPillHeight + 2 * kPillMargin),
                     kPillMargin,
                     radius,
                     3,
                     {0.07f, 0.08f, 0.16f, 0.80f},
                     {0.015f, 0.02f, 0.06f, 0.86f},
                     {1, 1, 1, 0.80f},
                     0.55f,
                     8,
                     2,
                     0.12f};
    std::shared_ptr<engine::Sprite> sprite = drawPlate("KitPill", pill);
    // Only the round ends are kept; the height is drawn as it is.
    const float end = std::ceil(kPillMargin + radius + 2);
    // Replaces the border set by drawPlate, which would be 55 on every side, more than the 100
    // rows could hold twice. The ends are 52 each, leaving 12 columns to stretch.
    sprite->border = {end, 0, end, 0};
    return sprite;
}

// All button faces share one size, margin and corner, so a rest face and its pressed face can be
// swapped without the outline moving. The margin of 10 must agree with marginOf.
Plate buttonPlate(Color top, Color bottom, Color rim, float highlight) {
    return {96, 112, 10, 26, 3, top, bottom, rim, 0.55f, 9, 4, highlight};
}

// Builds a new sprite on each call; kitSprite is what keeps it. Each Kit value needs a case here,
// as falling through gives null and kitTextures reads the texture without checking.
std::shared_ptr<engine::Sprite> make(Kit kit) {
    switch (kit) {
        case Kit::Panel:
            // Tall, so the gradient runs down the stretched middle of a panel of any height.
            return drawPlate("KitPanel", {128,
                                          224,
                                          22,
                                          30,
                                          2.5f,
                                          {0.10f, 0.13f, 0.33f, 0.97f},
                                          {0.025f, 0.035f, 0.11f, 0.97f},
                                          {0.60f, 0.72f, 1.0f, 0.55f},
                                          0.6f,
                                          20,
                                          6,
                                          0.18f});
        case Kit::Cell:
            return drawPlate("KitCell", {80,
                                         80,
                                         6,
                                         18,
                                         2,
                                         {0.14f, 0.18f, 0.42f, 0.75f},
                                         {0.06f, 0.08f, 0.22f, 0.75f},
                                         {0.55f, 0.66f, 1.0f, 0.35f},
                                         0.25f,
                                         5,
                                         2,
                                         0.10f});
        case Kit::Primary:
            return drawPlate("KitPrimary",
                             buttonPlate({0.42f, 0.55f, 1.0f, 1}, {0.16f, 0.22f, 0.66f, 1},
                                         {1.0f, 0.86f, 0.45f, 0.95f}, 0.45f));
        case Kit::PrimaryPressed:
            return drawPlate("KitPrimaryPressed",
                             buttonPlate({0.20f, 0.28f, 0.72f, 1}, {0.12f, 0.17f, 0.50f, 1},
                                         {1.0f, 0.80f, 0.35f, 0.95f}, 0.0f));
        case Kit::Secondary:
            return drawPlate("KitSecondary",
                             buttonPlate({0.17f, 0.21f, 0.45f, 0.97f}, {0.07f, 0.09f, 0.24f, 0.97f},
                                         {0.62f, 0.74f, 1.0f, 0.65f}, 0.25f));
        case Kit::SecondaryPressed:
            return drawPlate("KitSecondaryPressed",
                             buttonPlate({0.08f, 0.10f, 0.26f, 0.97f}, {0.05f, 0.07f, 0.18f, 0.97f},
                                         {0.62f, 0.74f, 1.0f, 0.65f}, 0.0f));
        case Kit::Disabled:
            return drawPlate("KitDisabled",
                             buttonPlate({0.32f, 0.33f, 0.40f, 1}, {0.17f, 0.18f, 0.23f, 1},
                                         {0.50f, 0.52f, 0.60f, 0.8f}, 0.12f));
        case Kit::BarBack:
            return drawPlate("KitBarBack", {48,
                                            48,
                                            4,
                                            16,
                                            2,
                                            {0.01f, 0.015f, 0.05f, 0.95f},
                                            {0.03f, 0.04f, 0.10f, 0.95f},
                                            {0.55f, 0.66f, 1.0f, 0.45f},
                                            0.3f,
                                            4,
                                            1,
                                            0});
        // The shadow strength is 0, so the small margin only leaves room for the soft edge.
        case Kit::BarFill:
            return drawPlate("KitBarFill", {48,
                                            48,
                                            2,
                                            12,
                                            1,
                                            {1.0f, 0.93f, 0.60f, 1},
                                            {0.92f, 0.62f, 0.18f, 1},
                                            {1.0f, 0.98f, 0.85f, 0.5f},
                                            0.0f,
                                            1,
                                            0,
                                            0.5f,
                                            {1.0f, 0.8f, 0.3f, 0.0f}});
        case Kit::Badge:
            return drawBadge();
        case Kit::Glow:
            return drawGlow();
        case Kit::MenuBackdrop:
            return drawBackdrop();
        case Kit::Star:
            return drawStar();
        case Kit::LineGlow:
            // Brightness depends on v alone: a narrow core plus a faint spread that reaches zero
            // at both edges.
            return drawField("KitLineGlow", 4, 32, [](float, float v) {
                const float x = std::abs(v * 2 - 1);
                return Color{0.8f, 0.9f, 1,
                             clamp01(std::exp(-x * x * 40) + 0.45f * (1 - x) * (1 - x))};
            });
        case Kit::Ring:
            return drawRound("KitRing", 128, [](Vec2 p) {
                const float r = std::hypot(p.x, p.y);
                // A sharp band at radius 0.85 with a fainter, wider one round it. The last factor
                // brings both to zero by r = 1.
                const float a = std::exp(-(r - 0.85f) * (r - 0.85f) * 300) +
                                0.25f * std::exp(-(r - 0.85f) * (r - 0.85f) * 30);
                return Color{1, 0.95f, 0.8f, clamp01(a) * (1 - smoothstep(0.9f, 1.0f, r))};
            });
        case Kit::Beam:
            return drawField("KitBeam", 32, 64, [](float u, float v) {
                const float x = std::abs(u * 2 - 1);
                const float across = std::exp(-x * x * 9) * (1 - x);
                // v = 0 at the source, 1 at the far end, where it spreads into the sky.
                const float along = (0.35f + 0.65f * (1 - v)) * smoothstep(0.0f, 0.04f, v) *
                                    (1 - smoothstep(0.8f, 1.0f, v));
                return Color{0.70f, 0.82f, 1, clamp01(across * along)};
            });
        case Kit::Streak:
            return drawField("KitStreak", 256, 32, [](float u, float v) {
                const float y = std::abs(v * 2 - 1);
                // The head peaks at u = 1, the right edge, and falls off much faster along the
                // streak than across it.
                const float head = std::exp(-((1 - u) * (1 - u) * 900 + y * y * 30));
                const float width = 0.15f + 0.55f * u;  // the trail narrows towards its end
                const float trail = std::pow(u, 2.2f) * std::exp(-(y * y) / (width * width) * 3);
                const float a = clamp01(head * 1.2f + trail * 0.9f);
                const float white = clamp01(head * 2 + u * u * 0.6f);
                return Color{0.65f + 0.35f * white, 0.80f + 0.20f * white, 1, a};
            });
        case Kit::Bubble:
            return drawBubble();
        case Kit::Pill:
            return drawPill();
    }
    return nullptr;
}

// Texels of shadow room round each sliced picture, as drawn above.
float marginOf(Kit kit) {
    // These repeat the margins in the plates made above and must change with them, or the plate
    // would no longer line up with its rectangle.
    switch (kit) {
        case Kit::Panel:
            return 22;
        case Kit::Cell:
            return 6;
        case Kit::Primary:
        case Kit::PrimaryPressed:
        case Kit::Secondary:
        case Kit::SecondaryPressed:
        case Kit::Disabled:
            return 10;
        case Kit::BarBack:
            return 4;
        case Kit::BarFill:
            return 2;
        case Kit::Pill:
            return kPillMargin;
        // Zero also tells kitImage not to slice, so a new plate kind has to be listed here for its
        // border to be used.
        default:
            return 0;
    }
}

Kit pressedOf(Kit rest) {
    switch (rest) {
        case Kit::Primary:
            return Kit::PrimaryPressed;
        case Kit::Secondary:
            return Kit::SecondaryPressed;
        // A kind with no pressed partner stands for itself, so holding such a button leaves its
        // picture as it was.
        default:
            return rest;
    }
}

}  // namespace

std::shared_ptr<engine::Sprite> kitSprite(Kit kit) {
    // Made once per process: every scene load shares the pictures (and their GPU copies).
    static std::array<std::shared_ptr<engine::Sprite>, kKitCount> made;
    // A reference to the slot, so the assignment below fills the cache itself. Callers share the
    // one sprite, and changing it would change every image that uses it.
    std::shared_ptr<engine::Sprite>& sprite = made[static_cast<std::size_t>(kit)];
    if (!sprite) sprite = make(kit);
    return sprite;
}

std::vector<std::shared_ptr<const engine::Texture>> kitTextures() {
    std::vector<std::shared_ptr<const engine::Texture>> textures;
    // Going through kitSprite fills the cache, so scenes built later get these same textures. The
    // result is in the order of the enum.
    for (std::size_t k = 0; k < kKitCount; ++k)
        textures.push_back(kitSprite(static_cast<Kit>(k))->texture);
    return textures;
}

float kitOutset(Kit kit) {
    return marginOf(kit);
}

// Reuses an Image already on the object, so it can be called again to change the look. It resets
// the colour to white, so a tint has to be set after the call, as the title's glow does.
engine::Image& kitImage(engine::Object& o, Kit look, bool takesTouches) {
    engine::Image* image = o.getComponent<engine::Image>();
    if (!image) image = &o.addComponent<engine::Image>();
    image->sprite = kitSprite(look);
    image->color = engine::Color::white();
    image->raycastTarget = takesTouches;
    image->sliced = marginOf(look) > 0;
    // The outset lets the shadow spill past the rectangle, so the visible plate and not its margin
    // fills the object's size.
    image->outset = image->sliced ? kitOutset(look) : 0;
    return *image;
}

// The picture goes on the object itself and the content on a new child, 3 units in on each side.
// The child is created on every call, so call this once per object.
engine::Object& kitPlateOn(engine::Object& o, Kit look) {
    kitImage(o, look, true);
    engine::Object& inner = child(o, "Plate");
    stretched(inner, kRimWidth);
    return inner;
}

engine::Object& buttonFaceOn(engine::Object& o, Kit rest) {
    engine::Image& face = kitImage(o, rest, true);
    // An existing BtnAnim is kept and given the new faces, so a button never ends up with two of
    // them.
    BtnAnim* anim = o.getComponent<BtnAnim>();
    if (!anim) anim = &o.addComponent<BtnAnim>();
    anim->faceImg = &face;
    anim->restSpr = face.sprite;
    anim->pressedSpr = kitSprite(pressedOf(rest));
    engine::Object& inner = child(o, "Plate");
    stretched(inner, kRimWidth);
    return inner;
}

engine::Object& badgeOn(engine::Object& o, float size) {
    engine::Object& badge = child(o, "Badge");
    // Anchored by its centre to the top-right corner, then moved in by 0.3 of its size. At 52 the
    // centre sits 15.6 inside both edges and the badge reaches 26 - 15.6 = 10.4 past them.
    placed(badge, {1, 1}, {0.5f, 0.5f}, {-size * 0.3f, -size * 0.3f}, {size, size});
    kitImage(badge, Kit::Badge, false);
    badge.setActive(false);
    return badge;
}

// Builds the groove, an inset area, the fill inside it and then the caption, which comes last so
// that it lies over the fill. The fill starts out covering the whole area, and fillRect is handed
// back so that the caller can resize it.
engine::Object& levelBar(engine::Object& parent, const char* name, engine::Vec2 topLeft,
                         engine::Vec2 size, engine::RectTransform*& fillRect,
                         engine::Label*& caption) {
    engine::Object& bar = child(parent, name);
    // topLeft counts downwards from the parent's top edge while the canvas counts upwards, hence
    // the minus sign.
    placed(bar, {0, 1}, {0, 1}, {topLeft.x, -topLeft.y}, size);
    kitImage(bar, Kit::BarBack, false);
    engine::Object& area = child(bar, "FillArea");
    stretched(area, 5);
    engine::Object& filled = child(area, "Fill");
    fillRect = &stretched(filled);
    kitImage(filled, Kit::BarFill, false);
    engine::Object& text = child(bar, "LvBarText");
    stretched(text);
    // The text is sized from the bar: a bar 40 high gets 31.2. The label starts empty and the
    // caller writes it.
    caption = &label(text, size.y * 0.78f, kText, engine::TextAlignH::Center, true);
    caption->wrap = false;
    return bar;
}

}  // namespace lumenhall::uilook
