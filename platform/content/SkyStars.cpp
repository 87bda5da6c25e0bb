#include "platform/content/SkyStars.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/save/ContentCache.h"

namespace platform {
namespace {

using engine::Vec3;

struct Cell {
    int x, y, z;
};

// Three well-mixed numbers in 0..1 from a cell of the grid (the same integer steps a shader
// takes, so the sky is the same star for star).
Vec3 cellRandom(Cell cell, uint32_t salt) {
    uint32_t x = static_cast<uint32_t>(cell.x) * 1664525u + salt;
    uint32_t y = static_cast<uint32_t>(cell.y) * 22695477u + salt;
    uint32_t z = static_cast<uint32_t>(cell.z) * 1103515245u + salt;
    auto mix = [&] {
        x += y * z;
        y += z * x;
        z += x * y;
    };
    mix();
    x ^= x >> 16u;
    y ^= y >> 16u;
    z ^= z >> 16u;
    mix();
    return Vec3{static_cast<float>(x & 0xffffu), static_cast<float>(y & 0xffffu),
                static_cast<float>(z & 0xffffu)} /
           65535.0f;
}

// The star of `cell`, if it holds one.
bool starOf(const SkyStarLayer& layer, Cell cell, SkyStar& star) {
    const Vec3 r = cellRandom(cell, layer.salt);
    if (r.x > layer.density) return false;
    const Vec3 place = cellRandom(cell, layer.salt + 7919u);
    star.position =
        Vec3{static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z)} +
        Vec3{0.25f, 0.25f, 0.25f} + place * 0.5f;
    star.brightness = 0.45f + 0.55f * r.y;
    return true;
}

float lightOf(const SkyStarLayer& layer, const SkyStar& star, Vec3 dir) {
    const float d = (dir * layer.scale - star.position).length() / layer.radius;
    const float glow = std::max(0.0f, 1.0f - d);
    return glow * glow * star.brightness;
}

// Below this height a direction's stars have faded out (the sky fades them from -0.05 up).
constexpr float kLowestLit = -0.05f;

}  // namespace

std::vector<SkyStar> findSkyStars(const SkyStarLayer& layer) {
    // A star sits 0.25..0.75 into its cube and lights rays within `radius` (< 0.25) of it, so
    // only the cubes crossing the shell scale +- radius can light anything, and a ray lit by a
    // star is always inside the star's own cube.
    const float inner = layer.scale - layer.radius, outer = layer.scale + layer.radius;
    const int reach = static_cast<int>(std::ceil(outer));
    std::vector<SkyStar> stars;
    auto squared = [](float lo, float hi) {  // least and most v^2 for v in [lo, hi]
        float a = lo * lo, b = hi * hi;
        float least = lo <= 0 && hi >= 0 ? 0.0f : std::min(a, b);
        return std::pair{least, std::max(a, b)};
    };
    for (int x = -reach; x < reach; ++x) {
        auto [xLeast, xMost] = squared(static_cast<float>(x), static_cast<float>(x + 1));
        for (int y = -reach; y < reach; ++y) {
            auto [yLeast, yMost] = squared(static_cast<float>(y), static_cast<float>(y + 1));
            const float farSide = outer * outer - xLeast - yLeast;
            if (farSide < 0) continue;  // the column misses the shell
            // The column's cubes whose |z| range meets [nearZ, farZ].
            const float farZ = std::sqrt(farSide);
            const float nearZ = std::sqrt(std::max(0.0f, inner * inner - xMost - yMost));
            const int lo = static_cast<int>(std::floor(nearZ)) - 1;
            const int hi = static_cast<int>(std::ceil(farZ));
            for (int side = 0; side < 2; ++side) {
                for (int k = std::max(lo, 0); k <= hi; ++k) {
                    // z = k on the far side, z = -k - 1 on the near side, so each cube once.
                    const int z = side == 0 ? k : -k - 1;
                    SkyStar star;
                    if (!starOf(layer, {x, y, z}, star)) continue;
                    const float distance = star.position.length();
                    if (distance <= inner || distance >= outer) continue;
                    if (star.position.y / distance < kLowestLit - layer.radius / layer.scale)
                        continue;
                    stars.push_back(star);
                }
            }
        }
    }
    return stars;
}

float skyStarLight(const SkyStarLayer& layer, Vec3 dir) {
    const Vec3 p = dir * layer.scale;
    const Cell cell{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                    static_cast<int>(std::floor(p.z))};
    SkyStar star;
    return starOf(layer, cell, star) ? lightOf(layer, star, dir) : 0.0f;
}

float skyStarLight(const SkyStarLayer& layer, const std::vector<SkyStar>& stars, Vec3 dir) {
    float light = 0;
    for (const SkyStar& star : stars) light += lightOf(layer, star, dir);
    return light;
}

std::vector<SkyStar> skyStarsOf(std::size_t layer, const engine::ContentCache* cache) {
    const std::string entry = "sky-stars-" + std::to_string(layer);
    if (cache) {
        if (std::optional<std::vector<SkyStar>> kept = cache->loadArray<SkyStar>(entry)) {
            return std::move(*kept);
        }
    }
    std::vector<SkyStar> stars = findSkyStars(kSkyStarLayers[layer]);
    if (cache) cache->storeArray<SkyStar>(entry, stars);
    return stars;
}

}  // namespace platform
