#pragma once
// The stars of the night sky, found once. Space is cut into cubes of 1/scale
// (one grid per layer); some cubes hold a star at a fixed place inside, and a
// view direction d is lit by the star of the cube that d * scale falls in when
// it passes within `radius` of it. Only the stars near the sphere of radius
// `scale` can ever light a direction, a few thousand of the millions of cubes,
// so the renderer draws just those instead of searching the grid per pixel.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class ContentCache;
}

namespace platform {

struct SkyStarLayer {
    float scale;         // cubes per unit of direction
    float density;       // share of the cubes that hold a star
    float radius;        // how close a ray passes to light up, in cube units
    uint32_t salt;       // tells the layers' grids apart
    engine::Vec3 color;  // at full brightness (above 1: a brighter layer)
};

// The three layers, big and few to small and many (keywords STAR_LAYER_1..3).
inline constexpr SkyStarLayer kSkyStarLayers[3] = {
    {22.0f, 0.55f, 0.16f, 11u, {1.00f * 1.6f, 0.95f * 1.6f, 0.85f * 1.6f}},
    {48.0f, 0.60f, 0.15f, 23u, {0.80f * 1.2f, 0.88f * 1.2f, 1.00f * 1.2f}},
    {95.0f, 0.70f, 0.16f, 37u, {0.65f * 0.9f, 0.75f * 0.9f, 1.00f * 0.9f}},
};

struct SkyStar {
    engine::Vec3 position;  // in the layer's cube units
    float brightness;       // 0.45..1, at the star's centre
};

// Every star of `layer` that lights some direction the sky shows (above the horizon's
// fade-out), in no particular order.
std::vector<SkyStar> findSkyStars(const SkyStarLayer& layer);
// The stars of kSkyStarLayers[layer], read from `cache` when an earlier start (or the build)
// kept them there, otherwise found (and kept there).
std::vector<SkyStar> skyStarsOf(std::size_t layer, const engine::ContentCache* cache);

// The light of `layer` along the unit direction `dir` (already turned by the sky's rotation):
// 0 away from every star, up to the star's brightness at its centre.
float skyStarLight(const SkyStarLayer& layer, engine::Vec3 dir);

// The same from a list of stars found for the layer (what the renderer draws).
float skyStarLight(const SkyStarLayer& layer, const std::vector<SkyStar>& stars, engine::Vec3 dir);

}  // namespace platform
