#include "game/scenes/MainWorldArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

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

uint32_t u32(int v) {
    return static_cast<uint32_t>(v);
}

}  // namespace

std::shared_ptr<engine::Texture> planetSurfaceTexture() {
    constexpr int kW = 256, kH = 128;
    const Color deepSea{0.04f, 0.13f, 0.40f}, shallowSea{0.10f, 0.40f, 0.72f};
    const Color lowland{0.18f, 0.52f, 0.44f}, highland{0.62f, 0.66f, 0.46f};
    const Color ice{0.90f, 0.95f, 1.0f}, cloud{0.94f, 0.97f, 1.0f};
    auto t = std::make_shared<engine::Texture>("world/planet", kW, kH);
    for (int py = 0; py < kH; ++py) {
        // Rows run from the top of the picture: the north pole (v = 1) first.
        const float v = 1.0f - (static_cast<float>(py) + 0.5f) / kH;
        const float theta = v * kPi;
        const float ring = std::sin(theta), height = -std::cos(theta);
        for (int px = 0; px < kW; ++px) {
            const float u = (static_cast<float>(px) + 0.5f) / kW;
            const float phi = u * 2 * kPi;
            // The same point of the sphere the mesh puts there, so the picture has no seam.
            const Vec3 dir{-ring * std::sin(phi), height, -ring * std::cos(phi)};
            const float land = fractalNoise(dir * 2.4f + Vec3{5, 1, 3}, 4, 11);
            Color c = land < 0.52f
                          ? engine::lerp(deepSea, shallowSea, smoothstep(0.30f, 0.52f, land))
                          : engine::lerp(lowland, highland, smoothstep(0.55f, 0.72f, land));
            if (std::fabs(height) > 0.72f) {  // a ragged edge round each pole
                const float polar =
                    std::fabs(height) + (fractalNoise(dir * 6, 2, 29) - 0.5f) * 0.12f;
                c = engine::lerp(c, ice, smoothstep(0.80f, 0.86f, polar));
            }
            // Clouds stretched along the latitude lines, like trade winds.
            const Vec3 windy{dir.x * 2.5f, dir.y * 9.0f, dir.z * 2.5f};
            const float cover =
                smoothstep(0.56f, 0.74f, fractalNoise(windy + Vec3{2, 7, 1}, 3, 47));
            t->setPixel(px, py, engine::lerp(c, cloud, cover * 0.85f));
        }
    }
    return t;
}

std::shared_ptr<engine::Texture> museumFloorTexture(float width, float depth) {
    constexpr float kPixelsPerMetre = 24;
    constexpr float kTile = 2;  // metres
    const int w = std::max(1, static_cast<int>(width * kPixelsPerMetre));
    const int h = std::max(1, static_cast<int>(depth * kPixelsPerMetre));
    const Color stone{0.21f, 0.22f, 0.30f}, seam{0.32f, 0.34f, 0.46f};
    const Color brass{0.78f, 0.62f, 0.34f};
    auto t = std::make_shared<engine::Texture>("world/floor", w, h);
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
            t->setPixel(px, py, engine::lerp(c, brass, inlay));
        }
    }
    return t;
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

std::shared_ptr<engine::Mesh> ringMesh(float inner, float outer, int segments, Color innerColor,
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
