/*
 * Turns sixteen small painting functions into square RGBA textures and puts them into a sprite
 * registry. A painter gives the colour at one point; makeIcon samples it over a pixel grid,
 * paintIcons shares whole icons among threads, and makeAllIcons wraps that in an optional cache.
 * Both registerIcons overloads then fill only the slots that are still empty. The numeric value of
 * Icon ties it together: it indexes the painter table, the cached sheet, the painted vector and
 * the registry. Painters may run on several threads at once, so they share nothing but constant
 * tables and polygons.
 */
#include "platform/content/GeneratedIcons.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "engine/save/ContentCache.h"
#include "engine/ui/SpriteRegistry.h"

namespace platform {
namespace {

using engine::Color;
using engine::Vec2;

// Coverage of one sample from a signed distance (negative inside); the 4x4
// supersampling turns these hard samples into smooth edges.
float fill(float distance) {
    // A distance of exactly zero counts as outside. Any expression that is negative inside works
    // here, not just a true distance, so painters also pass half-planes and combined shapes.
    return distance < 0 ? 1.0f : 0.0f;
}

float circle(Vec2 p, Vec2 c, float r) {
    return (p - c).length() - r;
}

// Outside, the distance comes from the positive excesses; inside, from the excess nearest to zero.
// With half {0.3, 0.1} the centre gives dx = -0.3, dy = -0.1 and so -0.1. Subtracting a constant
// from the result grows the box and rounds its corners, as paintLock does.
float box(Vec2 p, Vec2 c, Vec2 half) {
    float dx = std::abs(p.x - c.x) - half.x, dy = std::abs(p.y - c.y) - half.y;
    float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
    return outside + std::min(std::max(dx, dy), 0.0f);
}

float segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    Vec2 pa = p - a, ba = b - a;
    // The projection onto the line is clamped to the two ends, which gives the stroke round caps.
    // The ends must differ, because their squared distance is the divisor.
    float t = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
    return (pa - ba * t).length() - halfWidth;
}

// Inside a convex or star polygon by the even-odd rule (points in order).
bool inPolygon(Vec2 p, std::span<const Vec2> poly) {
    bool inside = false;
    // j trails i and starts at the last corner, so the closing edge is tested without repeating
    // the first point in the list.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 &a = poly[i], &b = poly[j];
        // The first comparison holds only when the edge's ends lie on different sides of the
        // sample's height. Level edges therefore never reach the division, and a corner shared by
        // two edges is not counted twice when the outline passes through it.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Made once, where the painter's first sample asks for it: the corners are the same for every
// sample of every pixel.
std::vector<Vec2> starPolygon(Vec2 c, float outer, float inner, int points, float turn = 0) {
    std::vector<Vec2> poly;
    for (int i = 0; i < points * 2; ++i) {
        // The first corner points straight up, and outer and inner corners alternate. Five points
        // give ten corners, 36 degrees apart.
        float a = engine::kPi * (0.5f + static_cast<float>(i) / points) + turn;
        float r = i % 2 == 0 ? outer : inner;
        poly.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return poly;
}

// Paints `top` over `under` (straight alpha).
Color over(Color under, Color top, float coverage) {
    // Coverage scales the top's alpha, so 0 leaves a visible `under` as it was. The colours are
    // weighted by their share of the resulting alpha, and the zero test below keeps that division
    // valid.
    float a = top.a * coverage;
    float outA = a + under.a * (1 - a);
    if (outA <= 0) return Color::clear();
    auto mix = [&](float t, float u) { return (t * a + u * under.a * (1 - a)) / outA; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), outA};
}

// Each painter sees p in [-1, 1]^2 with y up and returns the colour there.
Color paintMoney(Vec2 p) {
    Color c = Color::clear();
    c = over(c, {0.62f, 0.42f, 0.08f}, fill(circle(p, {0, 0}, 0.92f)));
    c = over(c, {1.0f, 0.80f, 0.22f}, fill(circle(p, {0, 0}, 0.80f)));
    c = over(c, {0.93f, 0.66f, 0.12f}, fill(circle(p, {0, 0}, 0.62f)));
    // Highlight up-left, the way light falls on every icon of the set.
    c = over(c, {1.0f, 0.95f, 0.70f, 0.55f}, fill(circle(p, {-0.32f, 0.34f}, 0.18f)));
    // Initialisation of a local static is thread-safe in C++, which matters because several
    // threads can paint; afterwards the polygon is only read.
    static const std::vector<Vec2> star = starPolygon({0, -0.02f}, 0.42f, 0.18f, 5);
    c = over(c, {1.0f, 0.88f, 0.40f}, inPolygon(p, star));
    return c;
}

Color paintShard(Vec2 p) {
    static constexpr Vec2 gem[] = {
        {0, 0.95f}, {0.55f, 0.3f}, {0.38f, -0.9f}, {-0.38f, -0.9f}, {-0.55f, 0.3f}};
    Color c = Color::clear();
    // Leaving early clips everything below to the gem, so the facets and the tint need no outline
    // of their own.
    if (!inPolygon(p, gem)) return c;
    // Facets: a lighter left face, a darker right face, a bright crown.
    Color face = p.x < 0 ? Color{0.45f, 0.85f, 1.0f} : Color{0.20f, 0.50f, 0.95f};
    // Replaces either side's colour above a line that falls from 0.3 in the middle to 0.135 at the
    // widest corners.
    if (p.y > 0.3f - std::abs(p.x) * 0.3f) face = {0.75f, 0.95f, 1.0f};
    c = over(c, face, 1);
    // A half-plane rather than a shape: the violet tint covers what lies above y = -0.2.
    c = over(c, {0.85f, 0.60f, 1.0f, 0.35f}, fill(-p.y - 0.2f));
    return c;
}

Color paintHeart(Vec2 p) {
    // The classic implicit heart: (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, scaled to the square.
    float x = p.x * 1.25f, y = p.y * 1.25f + 0.15f;
    // Only the sign of f matters; it is no distance. The base is negative inside the unit circle,
    // which std::pow accepts because the exponent is a whole number. On the middle axis the heart
    // runs from p.y = -0.92 to 0.68.
    float f = std::pow(x * x + y * y - 1, 3.0f) - x * x * y * y * y;
    Color c = Color::clear();
    c = over(c, {0.90f, 0.16f, 0.30f}, f <= 0 ? 1.0f : 0.0f);
    if (f <= 0) c = over(c, {1, 0.7f, 0.75f, 0.6f}, fill(circle(p, {-0.38f, 0.38f}, 0.16f)));
    return c;
}

Color paintStar(Vec2 p) {
    Color c = Color::clear();
    static const std::vector<Vec2> outer = starPolygon({0, -0.05f}, 0.98f, 0.42f, 5);
    static const std::vector<Vec2> inner = starPolygon({0, -0.05f}, 0.82f, 0.34f, 5);
    // The larger star goes down first, so the smaller one leaves a darker rim around itself.
    c = over(c, {0.85f, 0.55f, 0.05f}, inPolygon(p, outer));
    c = over(c, {1.0f, 0.86f, 0.25f}, inPolygon(p, inner));
    return c;
}

Color paintPlanet(Vec2 p) {
    Color c = Color::clear();
    // Ring behind, planet, ring in front (the lower half).
    Vec2 q{p.x * 0.95f + p.y * 0.3f, (p.y - p.x * 0.3f) * 3.2f};
    // q is the point tilted and stretched vertically by 3.2, so a round band in q, from radius 0.8
    // to 1.0, appears as a flat, slanted ring.
    float ring = std::abs(q.length() - 0.9f) - 0.1f;
    c = over(c, {0.95f, 0.80f, 0.55f}, fill(ring) * (q.y > 0 ? 1.0f : 0.0f));
    float body = circle(p, {0, 0}, 0.58f);
    // Thresholding the sine gives hard stripes; the body's coverage then confines them to the
    // disc.
    float band = std::sin((p.y + p.x * 0.25f) * 14.0f) > 0.4f ? 1.0f : 0.0f;
    c = over(c, lerp(Color{0.35f, 0.55f, 0.95f}, Color{0.55f, 0.75f, 1.0f}, band), fill(body));
    // The two tests on q.y split the ring without overlap. This half must come after the body to
    // pass in front of it, as the other half must come before.
    c = over(c, {0.95f, 0.80f, 0.55f}, fill(ring) * (q.y <= 0 ? 1.0f : 0.0f));
    return c;
}

Color paintLock(Vec2 p) {
    Color c = Color::clear();
    float shackle = std::abs(circle(p, {0, 0.25f}, 0.42f)) - 0.11f;
    // std::max intersects two shapes: a band from radius 0.31 to 0.53, and the half-plane above y
    // = 0.15. The lock's body reaches up to 0.23 and is painted later, so it hides the cut ends.
    c = over(c, {0.70f, 0.72f, 0.78f}, fill(std::max(shackle, -(p.y - 0.15f))));
    c = over(c, {0.95f, 0.72f, 0.20f}, fill(box(p, {0, -0.35f}, {0.68f, 0.52f}) - 0.06f));
    c = over(c, {0.35f, 0.22f, 0.05f}, fill(circle(p, {0, -0.25f}, 0.13f)));
    c = over(c, {0.35f, 0.22f, 0.05f}, fill(box(p, {0, -0.5f}, {0.05f, 0.2f})));
    return c;
}

Color paintArrow(Vec2 p) {
    static constexpr Vec2 arrow[] = {{0, 0.95f},     {0.75f, 0.15f}, {0.3f, 0.15f},  {0.3f, -0.9f},
                                     {-0.3f, -0.9f}, {-0.3f, 0.15f}, {-0.75f, 0.15f}};
    Color c = Color::clear();
    c = over(c, {0.30f, 0.85f, 0.45f}, inPolygon(p, arrow));
    c = over(c, {0.70f, 1.0f, 0.75f, 0.5f}, inPolygon(p, arrow) && p.x < -0.05f ? 1.0f : 0.0f);
    return c;
}

Color paintArrowRight(Vec2 p) {
    // Looks up the upward arrow at a turned point. The tip at (0.95, 0) reads (0, 0.95), the
    // upward arrow's tip, and the lighter strip on its left lands on the upper side here.
    return paintArrow({-p.y, p.x});
}

Color paintMeteor(Vec2 p) {
    Color c = Color::clear();
    // Tail from the top-left, fading towards its end.
    Vec2 head{0.45f, -0.45f};
    for (int i = 0; i < 3; ++i) {
        // Shifts the streak's far end sideways by -0.16, 0 or 0.16, while all three meet at the
        // head. The middle streak has a half-width of 0.08, the others 0.05.
        float off = (static_cast<float>(i) - 1) * 0.16f;
        float d = segment(p, {-0.85f + off, 0.85f + off}, head, 0.05f + 0.03f * (i == 1));
        // Runs from 0 at the head to 1 at x = -0.85, which takes the alpha from 1 down to 0.2.
        float along = std::clamp((p.x - head.x) / (-1.3f) * 1.0f, 0.0f, 1.0f);
        c = over(c, {1.0f, 0.75f, 0.35f, 1.0f - along * 0.8f}, fill(d));
    }
    c = over(c, {1.0f, 0.55f, 0.15f}, fill(circle(p, head, 0.34f)));
    c = over(c, {1.0f, 0.92f, 0.60f}, fill(circle(p, head + Vec2{-0.06f, 0.06f}, 0.2f)));
    return c;
}

Color paintVisitor(Vec2 p) {
    Color c = Color::clear();
    Color skin{0.55f, 0.65f, 0.95f};
    c = over(c, skin, fill(circle(p, {0, 0.42f}, 0.36f)));
    // A circle cut flat at y = -0.92 makes the shoulders. Their top is at -0.07 and the head ends
    // at 0.06, so a gap separates them.
    float body = std::max(circle(p, {0, -0.85f}, 0.78f), -(p.y + 0.92f));
    c = over(c, skin, fill(body));
    return c;
}

Color paintClose(Vec2 p) {
    Color c = Color::clear();
    c = over(c, {0.85f, 0.25f, 0.25f}, fill(circle(p, {0, 0}, 0.92f)));
    // std::min joins two shapes, so both strokes are painted as one.
    float x = std::min(segment(p, {-0.42f, -0.42f}, {0.42f, 0.42f}, 0.12f),
                       segment(p, {-0.42f, 0.42f}, {0.42f, -0.42f}, 0.12f));
    c = over(c, Color::white(), fill(x));
    return c;
}

Color paintCheck(Vec2 p) {
    Color c = Color::clear();
    c = over(c, {0.25f, 0.70f, 0.40f}, fill(circle(p, {0, 0}, 0.92f)));
    // Both strokes end at the same point, where their round caps close the corner.
    float tick = std::min(segment(p, {-0.5f, 0.02f}, {-0.12f, -0.38f}, 0.12f),
                          segment(p, {-0.12f, -0.38f}, {0.52f, 0.42f}, 0.12f));
    c = over(c, Color::white(), fill(tick));
    return c;
}

Color paintGear(Vec2 p) {
    Color c = Color::clear();
    float angle = std::atan2(p.y, p.x);
    // The cosine peaks eight times per turn, giving eight teeth of radius 0.9 with gaps at 0.7.
    // The second term of the next line cuts a hole of radius 0.3.
    float teeth = std::cos(angle * 8) > 0.2f ? 0.9f : 0.7f;
    float ring = std::max(p.length() - teeth, -(p.length() - 0.3f));
    c = over(c, {0.72f, 0.76f, 0.85f}, fill(ring));
    return c;
}

Color paintZodiac(Vec2 p) {
    const Vec2 stars[] = {{-0.75f, -0.55f}, {-0.3f, -0.1f}, {0.1f, -0.3f},
                          {0.45f, 0.25f},   {0.8f, 0.7f},   {0.05f, 0.6f}};
    // Pairs of indices into the stars above. The stars are painted after the lines, to cover their
    // ends.
    const int joins[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {3, 5}, {5, 1}};
    Color c = Color::clear();
    for (auto& j : joins)
        c = over(c, {0.55f, 0.70f, 1.0f, 0.8f}, fill(segment(p, stars[j[0]], stars[j[1]], 0.035f)));
    for (Vec2 s : stars) c = over(c, {1.0f, 0.95f, 0.75f}, fill(circle(p, s, 0.12f)));
    return c;
}

Color paintExhibit(Vec2 p) {
    Color c = Color::clear();
    Color stone{0.85f, 0.80f, 0.72f};
    c = over(c, stone, fill(box(p, {0, -0.62f}, {0.6f, 0.1f})));
    c = over(c, stone, fill(box(p, {0, -0.3f}, {0.3f, 0.25f})));
    c = over(c, stone, fill(box(p, {0, -0.03f}, {0.45f, 0.06f})));
    float globe = circle(p, {0, 0.45f}, 0.38f);
    float land = std::sin(p.x * 9.0f + 1.0f) * std::cos(p.y * 7.0f) > 0.25f ? 1.0f : 0.0f;
    c = over(c, lerp(Color{0.25f, 0.55f, 0.95f}, Color{0.35f, 0.80f, 0.45f}, land), fill(globe));
    c = over(c, {1, 1, 1, 0.35f}, fill(circle(p, {-0.14f, 0.6f}, 0.1f)));
    return c;
}

Color paintMuseum(Vec2 p) {
    Color c = Color::clear();
    Color stone{0.90f, 0.86f, 0.78f};
    static constexpr Vec2 roof[] = {{0, 0.9f}, {0.92f, 0.42f}, {-0.92f, 0.42f}};
    c = over(c, stone, inPolygon(p, roof));
    c = over(c, stone, fill(box(p, {0, 0.34f}, {0.85f, 0.06f})));
    for (int i = 0; i < 4; ++i) {
        // Column centres fall at -0.6, -0.2, 0.2 and 0.6; their tops at y = 0.28 touch the beam's
        // lower edge.
        float x = -0.6f + 0.4f * static_cast<float>(i);
        c = over(c, stone, fill(box(p, {x, -0.2f}, {0.09f, 0.48f})));
    }
    c = over(c, stone, fill(box(p, {0, -0.8f}, {0.92f, 0.1f})));
    return c;
}

using Painter = Color (*)(Vec2);

struct IconInfo {
    const char* name;
    Painter paint;
};

// Rows must stand in the order of Icon, since they are looked up by its value. The assertion below
// checks only the number of rows, so two swapped rows would still compile.
constexpr IconInfo kIcons[] = {
    {"icon_money", paintMoney},
    {"icon_shard", paintShard},
    {"icon_planet", paintPlanet},
    {"icon_zodiac", paintZodiac},
    {"icon_museum", paintMuseum},
    {"icon_exhibit", paintExhibit},
    {"icon_visitor", paintVisitor},
    {"icon_meteor", paintMeteor},
    {"icon_heart", paintHeart},
    {"icon_star", paintStar},
    {"icon_lock", paintLock},
    {"icon_arrow_up", paintArrow},
    {"icon_arrow_right", paintArrowRight},
    {"icon_close", paintClose},
    {"icon_check", paintCheck},
    {"icon_gear", paintGear},
};
static_assert(std::size(kIcons) == static_cast<std::size_t>(Icon::Count),
              "every icon needs a name and a painter");

}  // namespace

std::string_view iconName(Icon icon) {
    // Needs a real icon: Icon::Count would index past the table. The view points at a string
    // literal and so stays valid.
    return kIcons[static_cast<int>(icon)].name;
}

std::shared_ptr<engine::Texture> makeIcon(Icon icon, int size) {
    constexpr int kSamples = 4;  // per axis
    auto texture = std::make_shared<engine::Texture>(std::string(iconName(icon)), size, size);
    std::vector<uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    Painter paint = kIcons[static_cast<int>(icon)].paint;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Averaged premultiplied, stored straight.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4x4 grid within the pixel: at size 128 the
                    // first has u = 0.125 / 128.
                    float u = (static_cast<float>(x) + (sx + 0.5f) / kSamples) / size;
                    float v = (static_cast<float>(y) + (sy + 0.5f) / kSamples) / size;
                    Color c = paint({u * 2 - 1, 1 - v * 2});  // rows run top-down
                    // Weighting by alpha keeps clear samples from darkening edges. With 8 of 16
                    // samples opaque red, r and a both sum to 8: the stored red is 8 / 8 = 1 and
                    // the alpha 8 / 16 = 0.5, written as 128.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            constexpr float n = kSamples * kSamples;
            auto* px = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            float alpha = a / n;
            auto byte = [](float v) {
                return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            // A pixel with no covered sample has a = 0; the test avoids dividing by it and stores
            // zeros.
            px[0] = byte(a > 0 ? r / a : 0);
            px[1] = byte(a > 0 ? g / a : 0);
            px[2] = byte(a > 0 ? b / a : 0);
            px[3] = byte(alpha);
        }
    }
    texture->setPixels(std::move(rgba));
    return texture;
}

namespace {
// The icons of `which`, painted at once: each is painted on its own, so the cores share them.
std::vector<std::shared_ptr<engine::Texture>> paintIcons(const std::vector<Icon>& which, int size) {
    const int count = static_cast<int>(which.size());
    // Sized in full beforehand, so that each thread writes to elements of its own and the vector
    // never reallocates under them.
    std::vector<std::shared_ptr<engine::Texture>> icons(which.size());
    std::atomic<int> next{0};
    auto paintSome = [&] {
        // The atomic increment hands each index to one thread only. A slow icon holds up just the
        // thread painting it, and a thread stops once its index reaches count.
        for (int i = next++; i < count; i = next++)
            icons[static_cast<std::size_t>(i)] = makeIcon(which[static_cast<std::size_t>(i)], size);
    };
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // The calling thread paints too, hence the -1: 16 cores and 16 icons give 7 helpers.
    // hardware_concurrency may return 0 when the number is unknown; the clamp then leaves no
    // helpers and the caller does everything.
    const int helpers = std::clamp(std::min(cores, count), 1, 8) - 1;
    std::vector<std::thread> threads;
    for (int t = 0; t < helpers; ++t) threads.emplace_back(paintSome);
    paintSome();
    // The threads hold references to this function's locals, so they must end before it returns.
    for (auto& t : threads) t.join();
    return icons;
}
}  // namespace

std::vector<std::shared_ptr<engine::Texture>> makeAllIcons(int size,
                                                           const engine::ContentCache* cache) {
    constexpr auto kCount = static_cast<std::size_t>(Icon::Count);
    const std::size_t bytesEach = static_cast<std::size_t>(size) * size * 4;
    // The size is part of the entry's name, so sheets of different sizes are kept apart.
    const std::string entry = "icons-" + std::to_string(size);
    if (cache) {
        if (std::optional<std::vector<uint8_t>> kept = cache->load(entry, kCount * bytesEach)) {
            std::vector<std::shared_ptr<engine::Texture>> icons;
            for (std::size_t i = 0; i < kCount; ++i) {
                auto texture = std::make_shared<engine::Texture>(
                    std::string(iconName(static_cast<Icon>(i))), size, size);
                // The sheet holds the icons back to back in the order of Icon. At size 128 each
                // takes 65536 bytes, so icon 2 starts at byte 131072.
                const auto from = kept->begin() + static_cast<std::ptrdiff_t>(i * bytesEach);
                texture->setPixels(std::vector<uint8_t>(
                    from, from + static_cast<std::ptrdiff_t>(bytesEach)));
                icons.push_back(std::move(texture));
            }
            return icons;
        }
    }
    std::vector<Icon> all;
    for (std::size_t i = 0; i < kCount; ++i) all.push_back(static_cast<Icon>(i));
    std::vector<std::shared_ptr<engine::Texture>> icons = paintIcons(all, size);
    if (cache) {
        std::vector<uint8_t> sheet;
        sheet.reserve(kCount * bytesEach);
        for (const auto& icon : icons) {
            // Appended in the same order and layout that the loading branch above slices, so the
            // two must change together.
            const std::vector<uint8_t>& px = icon->pixels();
            sheet.insert(sheet.end(), px.begin(), px.end());
        }
        cache->store(entry, sheet);
    }
    return icons;
}

namespace {
std::vector<Icon> missingFrom(const engine::SpriteRegistry& registry) {
    std::vector<Icon> missing;
    for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
        // A null sprite marks an empty slot; anything else is left to its owner.
        if (!registry.get(i)) missing.push_back(static_cast<Icon>(i));
    }
    return missing;
}

void registerAt(engine::SpriteRegistry& registry, Icon icon,
                std::shared_ptr<engine::Texture> texture) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = std::move(texture);
    // The name is read through the sprite because the parameter has just been moved from. The
    // texture must not be null.
    sprite->name = sprite->texture->name();
    registry.set(static_cast<int>(icon), std::move(sprite));
}
}  // namespace

void registerIcons(engine::SpriteRegistry& registry, int size) {
    const std::vector<Icon> missing = missingFrom(registry);
    std::vector<std::shared_ptr<engine::Texture>> icons = paintIcons(missing, size);
    // icons[k] belongs to missing[k], not to icon number k, because only the missing ones were
    // painted.
    for (std::size_t k = 0; k < missing.size(); ++k)
        registerAt(registry, missing[k], std::move(icons[k]));
}

void registerIcons(engine::SpriteRegistry& registry,
                   std::vector<std::shared_ptr<engine::Texture>> painted) {
    for (Icon icon : missingFrom(registry)) {
        const auto at = static_cast<std::size_t>(icon);
        // Here the vector is indexed by the icon's own value, so it must hold the full set in
        // order. An icon beyond its end or with a null texture is skipped, and its slot stays
        // empty.
        if (at < painted.size() && painted[at]) registerAt(registry, icon, std::move(painted[at]));
    }
}

}  // namespace platform
