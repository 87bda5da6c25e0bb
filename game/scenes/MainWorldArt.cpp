#include "game/scenes/MainWorldArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/save/ContentCache.h"
#include "game/scenes/MainSceneSettings.h"

namespace lumenhall {
namespace {

using engine::Color;
using engine::kPi;
using engine::Vec3;

// A well-mixed number in 0..1 for a lattice point; the salt picks an independent field.
float latticeRandom(int x, int y, int z, uint32_t salt) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(z) * 2246822519u + salt * 3266489917u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

float smooth(float t) {
    return t * t * (3 - 2 * t);
}

float smoothstep(float edge0, float edge1, float x) {
    return smooth(std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f));
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Value noise in 0..1, smooth between the lattice points. Written out by hand: the
// textures take millions of these, and unoptimised builds (the tests') pay for
// every call.
float valueNoise(Vec3 p, uint32_t salt) {
    const float flX = std::floor(p.x), flY = std::floor(p.y), flZ = std::floor(p.z);
    float fx = p.x - flX, fy = p.y - flY, fz = p.z - flZ;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    fz = fz * fz * (3 - 2 * fz);
    const uint32_t hx0 = static_cast<uint32_t>(static_cast<int>(flX)) * 374761393u;
    const uint32_t hy0 = static_cast<uint32_t>(static_cast<int>(flY)) * 668265263u;
    const uint32_t hz0 =
        static_cast<uint32_t>(static_cast<int>(flZ)) * 2246822519u + salt * 3266489917u;
    const uint32_t hx1 = hx0 + 374761393u, hy1 = hy0 + 668265263u, hz1 = hz0 + 2246822519u;
    float corner[8];
    const uint32_t sums[8] = {hx0 + hy0 + hz0, hx1 + hy0 + hz0, hx0 + hy1 + hz0, hx1 + hy1 + hz0,
                              hx0 + hy0 + hz1, hx1 + hy0 + hz1, hx0 + hy1 + hz1, hx1 + hy1 + hz1};
    for (int i = 0; i < 8; ++i) {
        uint32_t h = sums[i];
        h = (h ^ (h >> 13)) * 1274126177u;
        h ^= h >> 16;
        corner[i] = static_cast<float>(h & 0xffffffu) * (1.0f / 16777215.0f);
    }
    const float x00 = corner[0] + (corner[1] - corner[0]) * fx;
    const float x10 = corner[2] + (corner[3] - corner[2]) * fx;
    const float x01 = corner[4] + (corner[5] - corner[4]) * fx;
    const float x11 = corner[6] + (corner[7] - corner[6]) * fx;
    const float y0 = x00 + (x10 - x00) * fy, y1 = x01 + (x11 - x01) * fy;
    return y0 + (y1 - y0) * fz;
}

// Octaves of value noise, each twice as fine and half as strong; 0..1.
float fractalNoise(Vec3 p, int octaves, uint32_t salt) {
    float sum = 0, weight = 0, amplitude = 1;
    float x = p.x, y = p.y, z = p.z;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise({x, y, z}, salt + static_cast<uint32_t>(i)) * amplitude;
        weight += amplitude;
        amplitude *= 0.5f;
        x *= 2.03f;
        y *= 2.03f;
        z *= 2.03f;
    }
    return sum / weight;
}

// A fixed rotation (times two) between octaves, so the lattice of one never lines
// up with the next and no grid shows through.
Vec3 nextOctave(Vec3 p) {
    return {1.60f * p.y + 1.20f * p.z, -1.60f * p.x + 0.72f * p.y - 0.96f * p.z,
            -1.20f * p.x - 0.96f * p.y + 1.28f * p.z};
}

// Octaves of value noise, each twice as fine, turned and half as strong; 0..1.
float turnedNoise(Vec3 p, int octaves, uint32_t salt) {
    float sum = 0, weight = 0, amplitude = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(p, salt + static_cast<uint32_t>(i)) * amplitude;
        weight += amplitude;
        amplitude *= 0.5f;
        p = nextOctave(p);
    }
    return sum / weight;
}

// Octaves `first`..`last` - 1 of turnedNoise(p, ...), unweighted by the whole: the
// slow octaves can be summed on a coarse grid and the fine ones added per texel.
float octaveSum(Vec3 p, int first, int last, uint32_t salt) {
    float sum = 0, amplitude = 1;
    for (int i = 0; i < last; ++i) {
        if (i >= first) sum += valueNoise(p, salt + static_cast<uint32_t>(i)) * amplitude;
        amplitude *= 0.5f;
        p = nextOctave(p);
    }
    return sum;
}

// The weight turnedNoise divides by for `octaves` octaves.
constexpr float octaveWeight(int octaves) {
    float weight = 0, amplitude = 1;
    for (int i = 0; i < octaves; ++i, amplitude *= 0.5f) weight += amplitude;
    return weight;
}

// Turns `p` about the unit axis `axis` by `angle` radians.
Vec3 turnedAbout(Vec3 p, Vec3 axis, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const Vec3 across = engine::cross(axis, p);
    return p * c + across * s + axis * (engine::dot(axis, p) * (1 - c));
}

// Storms of the cloud cover: where each turns the clouds into a spiral, how wide
// (radians) and how hard it turns them.
struct Storm {
    Vec3 centre;
    float radius;
    float twist;
    float cosRadius;  // a point nearer than the radius has a larger dot with the centre
};
Storm storm(Vec3 centre, float radius, float twist) {
    return {centre.normalized(), radius, twist, std::cos(radius)};
}
const Storm kStorms[] = {
    storm({0.55f, 0.42f, -0.72f}, 0.42f, 5.5f),
    storm({-0.70f, -0.35f, 0.62f}, 0.34f, -5.0f),
    storm({0.20f, -0.55f, 0.81f}, 0.26f, -4.0f),
    storm({-0.45f, 0.50f, 0.74f}, 0.22f, 4.5f),
};

// What changes slowly over the sphere, worked out on a coarse grid and blended
// between its points: the warp of the continents' space, how dry a land is, the
// ragged edge of the ice caps, the slow octaves of the lands and of the clouds, and
// the clouds' space turned round the storms.
struct SlowFields {
    Vec3 warp;
    Vec3 air;  // where the clouds are read
    float dry = 0;
    float polar = 0;
    float land = 0;   // octaves 0..kSlowOctaves - 1 of the lands
    float cloud = 0;  // of the clouds
};

constexpr int kSlowOctaves = 3;
constexpr int kLandOctaves = 6, kCloudOctaves = 5;

// The lands' and the clouds' space at `dir`, for warp `warp` and cloud space `air`.
Vec3 landSpace(Vec3 dir, Vec3 warp) {
    return dir * 2.1f + warp * 1.3f + Vec3{5, 1, 3};
}
Vec3 cloudSpace(Vec3 air, Vec3 warp) {
    return Vec3{air.x * 3.0f, air.y * 8.0f, air.z * 3.0f} + warp * 2.5f + Vec3{2, 7, 1};
}

SlowFields slowFields(Vec3 dir) {
    const Vec3 w = dir * 1.6f + Vec3{3.1f, 7.7f, 1.9f};
    SlowFields f;
    f.warp = {turnedNoise(w, 3, 101) - 0.5f, turnedNoise(w, 3, 131) - 0.5f,
              turnedNoise(w, 3, 161) - 0.5f};
    f.dry = turnedNoise(dir * 2.7f + Vec3{9, 4, 2}, 3, 191);
    f.polar = turnedNoise(dir * 7, 3, 29);
    // Clouds: streaks along the latitudes, turned into spirals round the storms.
    f.air = dir;
    for (const Storm& s : kStorms) {
        const float along = engine::dot(f.air, s.centre);
        if (along > s.cosRadius) {
            const float k = 1 - std::acos(std::min(along, 1.0f)) / s.radius;
            f.air = turnedAbout(f.air, s.centre, s.twist * k * k);
        }
    }
    f.land = octaveSum(landSpace(dir, f.warp), 0, kSlowOctaves, 11);
    f.cloud = octaveSum(cloudSpace(f.air, f.warp), 0, kSlowOctaves, 47);
    return f;
}

SlowFields blend(const SlowFields& a, const SlowFields& b, float t) {
    return {a.warp + (b.warp - a.warp) * t, a.air + (b.air - a.air) * t,
            a.dry + (b.dry - a.dry) * t,    a.polar + (b.polar - a.polar) * t,
            a.land + (b.land - a.land) * t, a.cloud + (b.cloud - a.cloud) * t};
}

// The colour of the planet's surface seen from straight above `dir` (a unit vector
// of the sphere): seas deepening away from the coasts, continents with coasts,
// forests, deserts and snowy ranges, ice at the poles, and clouds in bands and
// storms over all of it. The finest octaves stop at what the picture can hold.
Color planetSurface(Vec3 dir, const SlowFields& slow) {
    const Color deepSea{0.02f, 0.07f, 0.24f}, sea{0.04f, 0.20f, 0.48f};
    const Color shelf{0.09f, 0.44f, 0.62f}, sand{0.76f, 0.70f, 0.52f};
    const Color forest{0.07f, 0.29f, 0.14f}, grass{0.22f, 0.46f, 0.20f};
    const Color desert{0.72f, 0.56f, 0.34f}, rock{0.43f, 0.37f, 0.31f};
    const Color snow{0.90f, 0.92f, 0.96f}, ice{0.78f, 0.86f, 0.95f};
    const Color cloud{0.90f, 0.93f, 0.98f};

    // The continents: noise read through a warped space, so coasts bend and fray.
    const Vec3 q = landSpace(dir, slow.warp);
    const float land =
        (slow.land + octaveSum(q, kSlowOctaves, kLandOctaves, 11)) / octaveWeight(kLandOctaves);
    const float latitude = std::fabs(dir.y);
    constexpr float kCoast = 0.50f;
    Color c;
    if (land < kCoast) {
        const float depth = smoothstep(kCoast, 0.30f, land);
        // A bright shelf along the coasts, then open sea with a faint swell of shades.
        c = engine::lerp(shelf, sea, smoothstep(0.0f, 0.1f, depth));
        c = engine::lerp(c, deepSea, smoothstep(0.1f, 0.5f, depth) * 0.8f);
    } else {
        const float height = smoothstep(kCoast, 0.78f, land);
        // Wet and dry lands by latitude and a slow noise; dry belts near the tropics.
        const float dry =
            std::clamp(slow.dry * 1.4f - 0.35f +
                           0.35f * (1 - smoothstep(0.1f, 0.35f, std::fabs(latitude - 0.3f))) -
                           0.3f * smoothstep(0.55f, 0.75f, latitude),
                       0.0f, 1.0f);
        c = engine::lerp(engine::lerp(forest, grass, smoothstep(0.0f, 0.35f, height)), desert,
                         smoothstep(0.45f, 0.7f, dry));
        // Ridged ranges in the higher lands, snow on their crests.
        if (height > 0.25f) {
            const float ridge = 1 - std::fabs(turnedNoise(q * 3.3f, 2, 211) * 2 - 1);
            const float range = smoothstep(0.25f, 0.7f, height) * smoothstep(0.6f, 0.95f, ridge);
            c = engine::lerp(c, rock, range * 0.85f);
            c = engine::lerp(c, snow, smoothstep(0.55f, 0.9f, range * (0.6f + height)));
        }
        c = engine::lerp(c, sand, 1 - smoothstep(0.0f, 0.03f, land - kCoast));  // beaches
    }
    // Ice caps with ragged edges.
    const float polar = latitude + (slow.polar - 0.5f) * 0.16f;
    c = engine::lerp(c, ice, smoothstep(0.88f, 0.90f, polar));

    // Clouds, their slow octaves read in the storm-turned space.
    const Vec3 cw = cloudSpace(slow.air, slow.warp);
    float cover =
        (slow.cloud + octaveSum(cw, kSlowOctaves, kCloudOctaves, 47)) / octaveWeight(kCloudOctaves);
    cover = smoothstep(0.55f, 0.67f, cover) * 0.92f;
    // Each storm's eye is clear; its arms are the thickest cloud.
    for (const Storm& s : kStorms) {
        const float along = engine::dot(dir, s.centre);
        if (along > s.cosRadius) {
            const float k = std::acos(std::min(along, 1.0f)) / s.radius;
            cover = std::max(cover, 0.75f * smoothstep(0.1f, 0.3f, k) *
                                        (1 - smoothstep(0.5f, 1.0f, k)) *
                                        smoothstep(0.4f, 0.6f, turnedNoise(cw * 2, 2, 59)));
            cover *= smoothstep(0.03f, 0.1f, k);
        }
    }
    return engine::lerp(c, cloud, cover);
}

// Runs `rows(y0, y1)` over `count` rows in bands on `threads` threads at once; every
// row comes out the same either way.
template <class Rows>
void inBands(int count, int threads, Rows rows) {
    std::vector<std::thread> workers;
    const int band = (count + threads - 1) / threads;
    for (int k = 1; k < threads; ++k) {
        const int y0 = k * band, y1 = std::min(count, y0 + band);
        if (y0 < y1) workers.emplace_back([&rows, y0, y1] { rows(y0, y1); });
    }
    rows(0, std::min(count, band));
    for (std::thread& worker : workers) worker.join();
}

// The planet's picture at `w` x `h` into `px` (RGBA, top row first), laid out for
// engine::Mesh::sphere's UVs: the slow fields on a grid of every fourth texel first,
// then every texel.
void paintPlanet(std::vector<uint8_t>& px, int w, int h, int threads) {
    constexpr int kStep = 4;
    px.assign(static_cast<std::size_t>(w) * h * 4, 0);
    // The point of the sphere the mesh puts at (u, v), so the picture has no seam.
    auto sphereAt = [](float u, float v) {
        const float theta = v * kPi, phi = u * 2 * kPi;
        const float ring = std::sin(theta);
        return Vec3{-ring * std::sin(phi), -std::cos(theta), -ring * std::cos(phi)};
    };
    // Rows run from the top of the picture: the north pole (v = 1) first.
    auto uOf = [w](float x) { return (x + 0.5f) / static_cast<float>(w); };
    auto vOf = [h](float y) { return 1.0f - (y + 0.5f) / static_cast<float>(h); };
    const int gw = w / kStep + 2, gh = h / kStep + 2;
    std::vector<SlowFields> grid(static_cast<std::size_t>(gw) * gh);
    inBands(gh, threads, [&](int y0, int y1) {
        for (int gy = y0; gy < y1; ++gy) {
            for (int gx = 0; gx < gw; ++gx) {
                grid[static_cast<std::size_t>(gy) * gw + gx] = slowFields(sphereAt(
                    uOf(static_cast<float>(gx * kStep)), vOf(static_cast<float>(gy * kStep))));
            }
        }
    });
    std::vector<float> sinPhi(static_cast<std::size_t>(w)), cosPhi(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        const float phi = uOf(static_cast<float>(x)) * 2 * kPi;
        sinPhi[static_cast<std::size_t>(x)] = std::sin(phi);
        cosPhi[static_cast<std::size_t>(x)] = std::cos(phi);
    }
    inBands(h, threads, [&](int y0, int y1) {
        for (int py = y0; py < y1; ++py) {
            const float theta = vOf(static_cast<float>(py)) * kPi;
            const float ring = std::sin(theta), height = -std::cos(theta);
            const int gy = py / kStep;
            const float ty = static_cast<float>(py % kStep) / kStep;
            const SlowFields* row0 = &grid[static_cast<std::size_t>(gy) * gw];
            const SlowFields* row1 = row0 + gw;
            for (int x = 0; x < w; ++x) {
                const int gx = x / kStep;
                const float tx = static_cast<float>(x % kStep) / kStep;
                const SlowFields slow =
                    blend(blend(row0[gx], row0[gx + 1], tx), blend(row1[gx], row1[gx + 1], tx), ty);
                const auto i = static_cast<std::size_t>(x);
                const Color c = planetSurface({-ring * sinPhi[i], height, -ring * cosPhi[i]}, slow);
                const std::size_t o = (static_cast<std::size_t>(py) * w + x) * 4;
                px[o] = toByte(c.r);
                px[o + 1] = toByte(c.g);
                px[o + 2] = toByte(c.b);
                px[o + 3] = 255;
            }
        }
    });
}

// The name the content cache keeps a planet picture of `w` x `h` under.
std::string planetEntry(int w, int h) {
    return "planet-" + std::to_string(w) + "x" + std::to_string(h);
}

// The shared picture's painting on a worker, while it runs.
std::shared_future<void>& fullPainting() {
    static std::shared_future<void> running;
    return running;
}

// A quick, coarse picture for the first frames (a quarter of the texels across, each
// drawn as a block), then the full one painted on a worker and handed over when done:
// the frame that first shows the planet never waits for the painting.
void paintPlanetSoon(engine::Texture& t, std::weak_ptr<engine::Texture> later, bool shared,
                     std::shared_ptr<const engine::ContentCache> cache) {
    constexpr int kCoarse = 4;
    const int w = t.width(), h = t.height();
    // What an earlier start (or the build) painted, when it kept it.
    const std::string entry = planetEntry(w, h);
    if (cache) {
        if (std::optional<std::vector<uint8_t>> kept =
                cache->load(entry, static_cast<std::size_t>(w) * h * 4)) {
            t.mutablePixels() = std::move(*kept);
            t.markChanged();
            return;
        }
    }
    const int cw = std::max(1, w / kCoarse), ch = std::max(1, h / kCoarse);
    // The coarse one on every core; the full one leaves a core to the frame thread.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<uint8_t> coarse;
    paintPlanet(coarse, cw, ch, std::min(cores, 8));
    std::vector<uint8_t>& px = t.mutablePixels();
    for (int y = 0; y < h; ++y) {
        const int cy = std::min(ch - 1, y / kCoarse);
        for (int x = 0; x < w; ++x) {
            const int cx = std::min(cw - 1, x / kCoarse);
            const std::size_t from = (static_cast<std::size_t>(cy) * cw + cx) * 4;
            const std::size_t to = (static_cast<std::size_t>(y) * w + x) * 4;
            std::copy_n(coarse.begin() + static_cast<std::ptrdiff_t>(from), 4,
                        px.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    t.markChanged();
    // The worker holds the texture only weakly: a process that ends meanwhile (or
    // drops the picture) simply lets the painting go.
    std::promise<void> done;
    if (shared) fullPainting() = done.get_future().share();
    std::thread([later = std::move(later), w, h, helpers = std::clamp(cores - 1, 1, 3),
                 done = std::move(done), cache = std::move(cache), entry]() mutable {
        std::vector<uint8_t> full;
        paintPlanet(full, w, h, helpers);
        if (cache) cache->store(entry, full);
        if (std::shared_ptr<engine::Texture> texture = later.lock()) {
            texture->deliver(std::move(full));
        }
        done.set_value();
    }).detach();
}

// The planet's picture: about one texel per screen pixel where the close-up shows it
// largest.
constexpr int kPlanetWidth = 1536, kPlanetHeight = 768;
constexpr int kRingWidth = 1024;

void paintRing(engine::Texture& t) {
    for (int px = 0; px < kRingWidth; ++px) {
        const float u = (static_cast<float>(px) + 0.5f) / kRingWidth;  // inner edge to outer
        // Fine ringlets of varying strength, a dark gap a little past the middle, a
        // fainter band further out, a thin inner veil and soft edges.
        float a = 0.55f + 0.45f * fractalNoise({u * 40, 0.5f, 0.5f}, 3, 83);
        a *= 0.8f + 0.2f * std::sin(u * 260);
        a *= 1 - 0.92f * (1 - smoothstep(0.006f, 0.02f, std::fabs(u - 0.62f)));
        a *= 1 - 0.5f * (1 - smoothstep(0.0f, 0.05f, std::fabs(u - 0.83f)));
        a *= smoothstep(0.0f, 0.08f, u) * (1 - smoothstep(0.9f, 1.0f, u));
        a *= u < 0.25f ? 0.45f + 2.2f * u : 1.0f;
        const Color warm{1.0f, 0.93f, 0.82f}, cool{0.78f, 0.86f, 1.0f};
        Color c = engine::lerp(warm, cool, smoothstep(0.2f, 0.9f, u));
        c.a = std::clamp(a, 0.0f, 1.0f);
        t.setPixel(px, 0, c);
        t.setPixel(px, 1, c);
    }
}

uint32_t u32(int v) {
    return static_cast<uint32_t>(v);
}

std::shared_ptr<engine::Texture> planetSurface(bool shared,
                                               std::shared_ptr<const engine::ContentCache> cache) {
    auto self = std::make_shared<std::weak_ptr<engine::Texture>>();
    auto texture = std::make_shared<engine::Texture>(
        "world/planet", kPlanetWidth, kPlanetHeight,
        [self, shared, cache = std::move(cache)](engine::Texture& t) {
            paintPlanetSoon(t, *self, shared, cache);
        });
    *self = texture;
    texture->mipmaps = true;  // the normal view shows it at a third of its size
    return texture;
}

}  // namespace

std::shared_ptr<engine::Texture> makePlanetSurfaceTexture() {
    return planetSurface(false, nullptr);
}

std::shared_ptr<engine::Texture> planetSurfaceTexture(
    std::shared_ptr<const engine::ContentCache> cache) {
    // Made once per process and painted on first use: headless runs never paint it.
    static const std::shared_ptr<engine::Texture> made = planetSurface(true, std::move(cache));
    return made;
}

void awaitPlanetSurface() {
    const std::shared_future<void> running = fullPainting();
    if (running.valid()) running.wait();
}

void keepPlanetSurface(const engine::ContentCache& cache) {
    const std::string entry = planetEntry(kPlanetWidth, kPlanetHeight);
    if (cache.load(entry, static_cast<std::size_t>(kPlanetWidth) * kPlanetHeight * 4)) return;
    cache.store(entry, planetSurfacePixels());
}

std::vector<uint8_t> planetSurfacePixels() {
    std::vector<uint8_t> px;
    paintPlanet(px, kPlanetWidth, kPlanetHeight,
                std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8));
    return px;
}

std::shared_ptr<engine::Texture> planetRingTexture() {
    static const std::shared_ptr<engine::Texture> made = [] {
        auto texture =
            std::make_shared<engine::Texture>("world/planet-ring", kRingWidth, 2, paintRing);
        texture->mipmaps = true;
        return texture;
    }();
    return made;
}

namespace {

// The stone floor of a museum `width` x `depth` metres, painted into `t`.
void paintFloor(engine::Texture& t, float width, float depth) {
    constexpr float kTile = 2;  // metres
    const int w = t.width(), h = t.height();
    const Color stone{0.21f, 0.22f, 0.30f}, seam{0.32f, 0.34f, 0.46f};
    const Color brass{0.78f, 0.62f, 0.34f};
    for (int py = 0; py < h; ++py) {
        const float z = (0.5f - (static_cast<float>(py) + 0.5f) / h) * depth;
        for (int px = 0; px < w; ++px) {
            const float x = ((static_cast<float>(px) + 0.5f) / w - 0.5f) * width;
            const int tileX = static_cast<int>(std::floor(x / kTile));
            const int tileZ = static_cast<int>(std::floor(z / kTile));
            // Each tile a shade of its own, with a faint cloudy vein through the stone.
            float shade = 0.9f + 0.2f * latticeRandom(tileX, 0, tileZ, 5);
            shade *= 0.9f + 0.2f * valueNoise({x * 1.7f, 0, z * 1.7f}, 71);
            Color c{stone.r * shade, stone.g * shade, stone.b * shade, 1};
            // Seams a few centimetres wide, soft so they stay calm when seen from afar.
            const float gx = std::fabs(x / kTile - std::round(x / kTile)) * kTile;
            const float gz = std::fabs(z / kTile - std::round(z / kTile)) * kTile;
            c = engine::lerp(c, seam, 1 - smoothstep(0.015f, 0.05f, std::min(gx, gz)));
            // The compass: two brass circles round the planet's pedestal and eight points.
            const float r = std::sqrt(x * x + z * z);
            float inlay = 1 - smoothstep(0.02f, 0.05f, std::fabs(r - 2.0f));
            inlay = std::max(inlay, 1 - smoothstep(0.01f, 0.035f, std::fabs(r - 2.25f)));
            inlay = std::max(inlay, 1 - smoothstep(0.01f, 0.035f, std::fabs(r - 4.5f)));
            const float angle = std::atan2(z, x);
            const float spoke = std::fabs(std::sin(angle * 4));  // 0 on each of eight rays
            if (r > 2.25f && r < 4.5f) {
                const float halfWidth = 0.22f * (4.5f - r) / 2.25f;  // narrowing to a point
                inlay = std::max(inlay,
                                 (1 - smoothstep(halfWidth * 0.6f, halfWidth, spoke * r)) * 0.8f);
            }
            t.setPixel(px, py, engine::lerp(c, brass, inlay));
        }
    }
}

}  // namespace

std::shared_ptr<engine::Texture> museumFloorTexture(float width, float depth) {
    constexpr float kPixelsPerMetre = 24;
    const int w = std::max(1, static_cast<int>(width * kPixelsPerMetre));
    const int h = std::max(1, static_cast<int>(depth * kPixelsPerMetre));
    // Painted when first drawn: a run that never draws (headless) never pays for it.
    return std::make_shared<engine::Texture>(
        "world/floor", w, h, [width, depth](engine::Texture& t) { paintFloor(t, width, depth); });
}

std::shared_ptr<engine::Texture> hallFloorTexture() {
    static const std::shared_ptr<engine::Texture> made =
        museumFloorTexture(kMuseumFloorWidth, kMuseumFloorDepth);
    return made;
}

std::shared_ptr<engine::Texture> haloTexture() {
    constexpr int kSize = 128;
    auto t = std::make_shared<engine::Texture>("world/halo", kSize, kSize);
    for (int py = 0; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            const float dx = (px + 0.5f) / kSize * 2 - 1, dy = (py + 0.5f) / kSize * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float fade = 1 - smoothstep(0.45f, 1.0f, r);
            t->setPixel(px, py, {1, 1, 1, fade * fade});
        }
    }
    return t;
}

std::shared_ptr<engine::Mesh> haloMesh(float size, float hidden) {
    // Past half the size across the picture is fully clear, so the outer edge circles
    // round that; the inner edge stays inside the hidden disc. Eight sides: a software
    // rasteriser shades the blocks along every edge once for each triangle there, so fewer,
    // wider triangles cost less than the few more pixels of clear corners they take in.
    constexpr int kSides = 8;
    const float outer = size * 0.5f / std::cos(kPi / kSides), inner = hidden * 0.5f;
    auto m = std::make_shared<engine::Mesh>("halo");
    for (int s = 0; s <= kSides; ++s) {
        const float phi = static_cast<float>(s) / kSides * 2 * kPi;
        for (float r : {inner, outer}) {
            const float x = std::cos(phi) * r, y = std::sin(phi) * r;
            m->positions.push_back({x, y, 0});
            m->normals.push_back({0, 0, -1});
            m->uvs.push_back({0.5f + x / size, 0.5f + y / size});
        }
    }
    for (int s = 0; s < kSides; ++s) {
        const uint32_t in = u32(s) * 2, out = in + 1, nextIn = in + 2, nextOut = in + 3;
        // Counter-clockwise seen from -z, as the quad's face.
        m->indices.insert(m->indices.end(), {in, out, nextOut, in, nextOut, nextIn});
    }
    return m;
}

namespace {

std::shared_ptr<engine::Mesh> ringShape(float inner, float outer, int segments, Color innerColor,
                                        Color outerColor, int bands) {
    auto m = std::make_shared<engine::Mesh>("ring");
    segments = std::max(segments, 3);
    bands = std::max(bands, 1);
    const int steps = bands * 2;  // each band rises and falls across its width
    for (int s = 0; s <= segments; ++s) {
        const float phi = static_cast<float>(s) / segments * 2 * kPi;
        for (int k = 0; k <= steps; ++k) {
            const float across = static_cast<float>(k) / steps;
            const float r = inner + (outer - inner) * across;
            m->positions.push_back({std::cos(phi) * r, 0, std::sin(phi) * r});
            m->normals.push_back({0, 1, 0});
            m->uvs.push_back({across, static_cast<float>(s) / segments});
            Color c = engine::lerp(innerColor, outerColor, across);
            // Even steps are the dark gaps between bands, odd ones their bright middles.
            if (bands > 1 && k % 2 == 0) c.a *= 0.35f;
            m->colors.push_back(c);
        }
    }
    const uint32_t row = u32(steps + 1);
    for (int s = 0; s < segments; ++s) {
        for (int k = 0; k < steps; ++k) {
            const uint32_t a = u32(s) * row + u32(k), b = a + 1, c = a + row, d = c + 1;
            m->indices.insert(m->indices.end(), {a, b, c, b, d, c});
        }
    }
    return m;
}

}  // namespace

std::shared_ptr<engine::Mesh> ringMesh(float inner, float outer, int segments, Color innerColor,
                                       Color outerColor, int bands) {
    std::shared_ptr<engine::Mesh> m =
        ringShape(inner, outer, segments, innerColor, outerColor, bands);
    // Seen from afar the ring's round edge needs fewer segments to look as round.
    m->addRoundLevels(outer, std::max(segments, 3), 16, [&](int sides) {
        return ringShape(inner, outer, sides, innerColor, outerColor, bands);
    });
    return m;
}

std::shared_ptr<engine::Mesh> hillsMesh(float radius, float minHeight, float maxHeight,
                                        float bottom, Color top, Color foot, unsigned seed) {
    constexpr int kSegments = 180;
    auto m = std::make_shared<engine::Mesh>("hills");
    for (int s = 0; s <= kSegments; ++s) {
        const float phi = static_cast<float>(s) / kSegments * 2 * kPi;
        // Noise on a circle, so the ridge closes on itself without a step.
        const Vec3 onCircle{std::cos(phi) * 3 + 10, std::sin(phi) * 3 + 10, 4};
        const float ridge = fractalNoise(onCircle, 5, seed);
        const float height = minHeight + (maxHeight - minHeight) * smoothstep(0.3f, 0.75f, ridge);
        const Vec3 out{std::sin(phi) * radius, 0, std::cos(phi) * radius};
        m->positions.push_back({out.x, height, out.z});
        m->positions.push_back({out.x, bottom, out.z});
        const Vec3 inward = Vec3{-std::sin(phi), 0, -std::cos(phi)};
        m->normals.push_back(inward);
        m->normals.push_back(inward);
        m->colors.push_back(top);
        m->colors.push_back(foot);
    }
    for (int s = 0; s < kSegments; ++s) {
        const uint32_t a = u32(s) * 2, b = a + 1, c = a + 2, d = a + 3;
        m->indices.insert(m->indices.end(), {a, b, c, b, d, c});
    }
    return m;
}

std::shared_ptr<engine::Mesh> domeLinesMesh(float radius, int rings, int meridians, Color color) {
    constexpr int kArcSteps = 48;
    std::vector<Vec3> points;
    auto onDome = [radius](float elevation, float azimuth) {
        return Vec3{std::cos(elevation) * std::sin(azimuth) * radius, std::sin(elevation) * radius,
                    std::cos(elevation) * std::cos(azimuth) * radius};
    };
    for (int i = 0; i < rings; ++i) {
        const float elevation = (static_cast<float>(i) + 0.5f) / rings * (kPi / 2) * 0.9f;
        for (int s = 0; s < kArcSteps; ++s) {
            points.push_back(onDome(elevation, static_cast<float>(s) / kArcSteps * 2 * kPi));
            points.push_back(onDome(elevation, static_cast<float>(s + 1) / kArcSteps * 2 * kPi));
        }
    }
    constexpr int kMeridianSteps = 12;
    const float topElevation = (static_cast<float>(rings) - 0.5f) / rings * (kPi / 2) * 0.9f;
    for (int i = 0; i < meridians; ++i) {
        const float azimuth = static_cast<float>(i) / meridians * 2 * kPi;
        for (int s = 0; s < kMeridianSteps; ++s) {
            points.push_back(onDome(topElevation * s / kMeridianSteps, azimuth));
            points.push_back(onDome(topElevation * (s + 1) / kMeridianSteps, azimuth));
        }
    }
    return engine::Mesh::lines(points, std::vector<Color>(points.size(), color));
}

}  // namespace lumenhall
