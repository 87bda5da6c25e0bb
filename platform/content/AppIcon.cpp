#include "platform/content/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "platform/content/GeneratedIcons.h"

namespace platform {
namespace {

using engine::Color;

struct Glint {
    float x, y;    // centre, in [0, 1] of the tile, y down
    float radius;  // fraction of the tile
};

// A few stars above and beside the planet; the planet covers the tile's lower middle.
constexpr Glint kStars[] = {{0.20f, 0.18f, 0.030f}, {0.78f, 0.14f, 0.040f}, {0.60f, 0.30f, 0.018f},
                            {0.12f, 0.52f, 0.020f}, {0.88f, 0.58f, 0.024f}, {0.36f, 0.10f, 0.016f}};

constexpr Color kSkyTop{0.04f, 0.06f, 0.18f};
constexpr Color kSkyBottom{0.16f, 0.10f, 0.32f};
constexpr Color kStarLight{1.0f, 0.96f, 0.82f};

// Distance outside a rounded square centred in the unit tile (negative inside).
float tileDistance(float u, float v) {
    constexpr float kHalf = 0.48f, kCorner = 0.2f;
    float dx = std::abs(u - 0.5f) - (kHalf - kCorner);
    float dy = std::abs(v - 0.5f) - (kHalf - kCorner);
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) -
           kCorner;
}

// The sky of the tile at one point: gradient and stars.
Color sky(float u, float v) {
    Color c = lerp(kSkyTop, kSkyBottom, v);
    for (const Glint& s : kStars) {
        float d = std::hypot(u - s.x, v - s.y);
        // A bright core and a soft halo twice as wide.
        float light = d < s.radius ? 1.0f : std::max(0.0f, 1 - (d - s.radius) / (2 * s.radius));
        c = lerp(c, kStarLight, light * (d < s.radius ? 1.0f : 0.45f));
    }
    return c;
}

// Straight alpha `top` over `under`.
Color over(Color under, Color top) {
    float a = top.a + under.a * (1 - top.a);
    if (a <= 0) return Color::clear();
    auto mix = [&](float t, float b) { return (t * top.a + b * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

}  // namespace

std::shared_ptr<engine::Texture> makeAppIcon(int size) {
    size = std::max(size, 8);
    auto icon = std::make_shared<engine::Texture>("app_icon", size, size);
    // The planet of the game's own icon set, a little below the middle.
    const int planetSize = std::max(4, size * 3 / 4);
    std::shared_ptr<engine::Texture> planet = makeIcon(Icon::Planet, planetSize);
    const int planetX = (size - planetSize) / 2, planetY = size - planetSize - size / 12;

    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / size;
            const float v = (static_cast<float>(y) + 0.5f) / size;
            // The tile's edge is smoothed by its distance from the pixel's centre, in pixels;
            // the planet comes smooth from its own painter.
            const float coverage = std::clamp(0.5f - tileDistance(u, v) * size, 0.0f, 1.0f);
            const Color tile = sky(u, v).withAlpha(coverage);
            icon->setPixel(x, y, over(tile, planet->pixel(x - planetX, y - planetY)));
        }
    }
    return icon;
}

}  // namespace platform
