#pragma once
// The pictures and shapes of the "Main" scene's world, made by code: the
// planet's surface, the museum floor's stone, the glow around the planet, and
// the rings, hills and dome lines. Each call makes a new object; the world
// builds each once and shares it. Everything comes from fixed seeds, so the
// world looks the same on every run. The planet's pictures are the exception to
// "new object": they are large, so the process keeps one of each.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class ContentCache;
class Mesh;
class Texture;
}  // namespace engine

namespace lumenhall {

// Seas, continents with forests, deserts and snowy ranges, ice caps, and clouds in
// streaks and storms, laid out for engine::Mesh::sphere's UVs. One picture shared by
// the whole process, painted when first drawn: a coarse version at once, the full one
// on a worker thread, taken in by the texture when it is done. With a `cache` (that of the
// first call), a picture an earlier start kept there is read instead, and a new one kept.
std::shared_ptr<engine::Texture> planetSurfaceTexture(
    std::shared_ptr<const engine::ContentCache> cache = nullptr);
// A picture of its own, unpainted until first used (what the shared one is made from).
std::shared_ptr<engine::Texture> makePlanetSurfaceTexture();
// Waits until the shared picture's full painting (if one is under way) is done, so the
// next frame drawn shows it: for pictures taken at a fixed moment.
void awaitPlanetSurface();
// The full picture's pixels (RGBA, top row first), painted on the calling thread and
// its helpers.
std::vector<uint8_t> planetSurfacePixels();
// Paints the full picture into `cache` (unless it is there already), where the shared one is
// read from instead of being painted.
void keepPlanetSurface(const engine::ContentCache& cache);

// The ringlets of the planet's ring from its inner edge (u = 0) to its outer one
// (u = 1), colour and cover; for ringMesh's UVs. Shared, painted when first drawn.
std::shared_ptr<engine::Texture> planetRingTexture();

// Polished dark stone in 2 m tiles with a brass compass inlay round the centre, for an
// engine::Mesh::plane of `width` x `depth` metres centred on the hall's middle.
std::shared_ptr<engine::Texture> museumFloorTexture(float width, float depth);

// The museum's own floor (kMuseumFloorWidth x kMuseumFloorDepth): made once per process and
// painted when first drawn, or ahead on another thread while a window opens on the museum.
std::shared_ptr<engine::Texture> hallFloorTexture();

// A round glow, full in the middle third and fading to nothing at the edge (white; the
// material tints it).
std::shared_ptr<engine::Texture> haloTexture();

// Where haloTexture shows on a quad `size` across facing -z (engine::Mesh::quad's place and
// UVs): a flat band round the centre without the corners the picture leaves empty and the
// disc `hidden` across in the middle that something in front always covers, so neither
// costs a drawing.
std::shared_ptr<engine::Mesh> haloMesh(float size, float hidden);

// A flat ring in the y = 0 plane between `inner` and `outer` metres, its colour going from
// `innerColor` to `outerColor` across, in `bands` soft bands; with coarser levels for when it
// shows small.
std::shared_ptr<engine::Mesh> ringMesh(float inner, float outer, int segments,
                                       engine::Color innerColor, engine::Color outerColor,
                                       int bands = 1);

// A ring of low hills `radius` metres round the origin, rising between `minHeight` and
// `maxHeight` above y = 0 and reaching down to `bottom`; darker at the foot. The seed
// picks the ridge line.
std::shared_ptr<engine::Mesh> hillsMesh(float radius, float minHeight, float maxHeight,
                                        float bottom, engine::Color top, engine::Color foot,
                                        unsigned seed);

// The lines of a dome over the origin: `rings` circles of latitude and `meridians` arcs
// from the rim up to the top, as a line list.
std::shared_ptr<engine::Mesh> domeLinesMesh(float radius, int rings, int meridians,
                                            engine::Color color);

}  // namespace lumenhall
