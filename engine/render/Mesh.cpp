#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {
// Atomic, so meshes made on different threads still get distinct ids.
std::atomic<uint64_t> gNextId{1};

uint32_t u32(std::size_t v) {
    return static_cast<uint32_t>(v);
}

// Adds a quad of four corners (counter-clockwise seen from `normal`'s side).
void addFace(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    // Taken before the corners are appended, so the face's indices count from its own first
    // vertex.
    uint32_t base = u32(m.positions.size());
    for (Vec3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(normal);
    }
    m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

Mesh::Mesh(std::string meshName) : name(std::move(meshName)), id_(gNextId++) {}

// An empty mesh returns early because front() needs at least one element.
Vec3 Mesh::boundsMin() const {
    if (positions.empty()) return {};
    Vec3 lo = positions.front();
    for (Vec3 p : positions) lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    return lo;
}

Vec3 Mesh::boundsMax() const {
    if (positions.empty()) return {};
    Vec3 hi = positions.front();
    for (Vec3 p : positions) hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    return hi;
}

// The limits rise along the list, so the first level that fits is also the coarsest. With no
// levels, or a scale above the last limit, the mesh draws itself.
const Mesh& Mesh::levelFor(float pixelsPerUnit) const {
    for (const Level& level : levels) {
        if (pixelsPerUnit <= level.maxPixelsPerUnit) return *level.mesh;
    }
    return *this;
}

void Mesh::addRoundLevels(float radius, int sides, int fewestSides,
                          const std::function<std::shared_ptr<Mesh>(int sides)>& build) {
    // Earlier levels are dropped even when the radius is refused. A zero radius would make `stray`
    // zero and the division below meaningless.
    levels.clear();
    if (radius <= 0) return;
    fewestSides = std::max(fewestSides, 3);
    for (int eighths = 1; eighths < 8; ++eighths) {
        // With 32 sides this gives 4, 8, 12 and so on up to 28, and a minimum of 6 drops the 4.
        // Integer division can repeat a count: 6 sides give 3 at both four and five eighths, and
        // the second is skipped.
        const int n = sides * eighths / 8;
        if (n < fewestSides || (!levels.empty() && n == levels.back().mesh->levelSides_)) continue;
        // A chord of a circle with n sides lies at most radius * (1 - cos(pi / n)) inside it.
        const float stray = radius * (1 - std::cos(kPi / static_cast<float>(n)));
        std::shared_ptr<Mesh> level = build(n);
        // Set before the move below, after which the list holds the mesh as const. The next rounds
        // compare against it to spot repeats.
        level->levelSides_ = n;
        // More sides stray less and so get a higher limit, which keeps the list sorted for
        // levelFor(). For radius 0.5, 8 sides stray about 0.038 units and hold up to about 6.6
        // pixels per unit; 16 sides stray about 0.0096 and hold up to about 26.
        levels.push_back({std::move(level), kLevelTolerancePixels / stray});
    }
}

std::shared_ptr<Mesh> Mesh::sphereWithLevels(float radius, int segments, int rings) {
    std::shared_ptr<Mesh> m = sphere(radius, segments, rings);
    m->addRoundLevels(radius, segments, 6, [&](int sides) {
        // Scales the rings with the sides, rounded to nearest: 10 rings at 32 segments become 4 at
        // 12 sides (3.75 rounded). The callback only runs for 6 sides or more, so `segments` is
        // above zero here.
        const int levelRings = std::max(3, (rings * sides + segments / 2) / segments);
        return sphere(radius, sides, levelRings);
    });
    return m;
}

std::shared_ptr<Mesh> Mesh::cylinderWithLevels(float radius, float height, int segments) {
    std::shared_ptr<Mesh> m = cylinder(radius, height, segments);
    m->addRoundLevels(radius, segments, 6,
                      [&](int sides) { return cylinder(radius, height, sides); });
    return m;
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings, bool insideOut) {
    auto m = std::make_shared<Mesh>("sphere");
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / rings;
        float theta = v * kPi;  // from the south pole (v = 0) to the north pole
        // Exact poles: float sin(pi) is not 0, which would leave slivers there.
        float ringRadius = (r == 0 || r == rings) ? 0.0f : std::sin(theta);
        float height = r == 0 ? -1.0f : (r == rings ? 1.0f : -std::cos(theta));
        // One vertex more than there are segments: the last column lies on the first but carries u
        // = 1, so the texture doesn't run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments;
            float phi = u * 2 * kPi;
            Vec3 n{-ringRadius * std::sin(phi), height, -ringRadius * std::cos(phi)};
            m->positions.push_back(n * radius);
            m->normals.push_back(insideOut ? -n : n);
            m->uvs.push_back({u, v});
        }
    }
    uint32_t row = u32(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // a and b are neighbours on the lower ring, c and d the ones above them. In the first
            // and last rows one triangle of each cell has two corners on the pole, and so no area.
            uint32_t a = u32(r) * row + u32(s), b = a + 1, c = a + row, d = c + 1;
            if (insideOut) {
                // The same triangles with two corners swapped, which reverses the winding.
                m->indices.insert(m->indices.end(), {a, b, c, b, d, c});
            } else {
                m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
            }
        }
    }
    // Left at 0 for a dome, since a true sphere drawn in its place would be seen from outside.
    if (!insideOut) m->sphereRadius = radius;
    return m;
}

// Faces share no vertices, 24 in all, so each corner can carry the flat normal of its own face.
std::shared_ptr<Mesh> Mesh::box(Vec3 size) {
    auto m = std::make_shared<Mesh>("box");
    Vec3 h = size * 0.5f;
    // +x, -x, +y, -y, +z, -z faces.
    addFace(*m, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {1, 0, 0});
    addFace(*m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z},
            {-1, 0, 0});
    addFace(*m, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 1, 0});
    addFace(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z},
            {0, -1, 0});
    addFace(*m, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {0, 0, 1});
    addFace(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
            {0, 0, -1});
    return m;
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>("cylinder");
    segments = std::max(segments, 3);
    float hy = height * 0.5f;
    // Side: a ring of vertices at the bottom and the top.
    for (int s = 0; s <= segments; ++s) {
        float u = static_cast<float>(s) / segments;
        float phi = u * 2 * kPi;
        Vec3 n{std::sin(phi), 0, std::cos(phi)};
        for (float y : {-hy, hy}) {
            m->positions.push_back({n.x * radius, y, n.z * radius});
            m->normals.push_back(n);
            m->uvs.push_back({u, y < 0 ? 0.0f : 1.0f});
        }
    }
    for (int s = 0; s < segments; ++s) {
        // The loop above adds bottom then top at each step, so even indices are at the bottom and
        // odd ones at the top.
        uint32_t a = u32(s) * 2, b = a + 1, c = a + 2, d = a + 3;
        m->indices.insert(m->indices.end(), {a, b, c, b, d, c});
    }
    // Caps: a centre and a ring each.
    for (float sign : {1.0f, -1.0f}) {
        // The caps repeat the rim positions because their normals point along y, not outward as on
        // the side.
        uint32_t centre = u32(m->positions.size());
        m->positions.push_back({0, hy * sign, 0});
        m->normals.push_back({0, sign, 0});
        m->uvs.push_back({0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            float phi = static_cast<float>(s) / segments * 2 * kPi;
            m->positions.push_back({std::sin(phi) * radius, hy * sign, std::cos(phi) * radius});
            m->normals.push_back({0, sign, 0});
            m->uvs.push_back({0.5f + std::sin(phi) * 0.5f, 0.5f + std::cos(phi) * 0.5f});
        }
        for (int s = 0; s < segments; ++s) {
            // The ring repeats its first vertex at the end, so a + 1 needs no wrap-around.
            uint32_t a = centre + 1 + u32(s), b = a + 1;
            // The two caps face opposite ways, so the order round the ring is reversed.
            if (sign > 0) {
                m->indices.insert(m->indices.end(), {centre, b, a});
            } else {
                m->indices.insert(m->indices.end(), {centre, a, b});
            }
        }
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::plane(float width, float depth, int cells) {
    auto m = std::make_shared<Mesh>("plane");
    cells = std::max(cells, 1);
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            float u = static_cast<float>(x) / cells, v = static_cast<float>(z) / cells;
            m->positions.push_back({(u - 0.5f) * width, 0, (v - 0.5f) * depth});
            m->normals.push_back({0, 1, 0});
            m->uvs.push_back({u, v});
        }
    }
    uint32_t row = u32(cells + 1);
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            // With 2 cells a row has 3 vertices, so the last cell uses 4, 5, 7 and 8.
            uint32_t a = u32(z) * row + u32(x), b = a + 1, c = a + row, d = c + 1;
            // Counter-clockwise on screen seen from above (+y).
            m->indices.insert(m->indices.end(), {a, b, c, b, d, c});
        }
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::quad(float width, float height) {
    auto m = std::make_shared<Mesh>("quad");
    float hx = width * 0.5f, hy = height * 0.5f;
    addFace(*m, {-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}, {0, 0, -1});
    return m;
}

std::shared_ptr<Mesh> Mesh::lines(const std::vector<Vec3>& points,
                                  const std::vector<Color>& colors) {
    auto m = std::make_shared<Mesh>("lines");
    m->topology = MeshTopology::Lines;
    m->positions = points;
    // Colours that don't match the points one for one are ignored, leaving the mesh white.
    if (colors.size() == points.size()) m->colors = colors;
    // An odd last point gets no segment: five points give two.
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        m->indices.push_back(u32(i));
        m->indices.push_back(u32(i + 1));
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::lineStrip(const std::vector<Vec3>& points, bool closed,
                                      const std::vector<Color>& colors) {
    auto m = std::make_shared<Mesh>("lineStrip");
    m->topology = MeshTopology::Lines;
    m->positions = points;
    if (colors.size() == points.size()) m->colors = colors;
    // Written as i + 1 < size because size - 1 would wrap round for an empty list.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        m->indices.push_back(u32(i));
        m->indices.push_back(u32(i + 1));
    }
    // With two points the closing segment would only retrace the first.
    if (closed && points.size() > 2) {
        m->indices.push_back(u32(points.size() - 1));
        m->indices.push_back(0);
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::points(const std::vector<Vec3>& pts, const std::vector<Color>& colors,
                                   float size) {
    auto m = std::make_shared<Mesh>("points");
    m->topology = MeshTopology::Points;
    m->pointSize = size;
    m->positions = pts;
    if (colors.size() == pts.size()) m->colors = colors;
    // Points are drawn through the indices too, so each point lists itself once.
    for (std::size_t i = 0; i < pts.size(); ++i) m->indices.push_back(u32(i));
    return m;
}

}  // namespace engine
