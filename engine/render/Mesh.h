#pragma once
// Geometry on the CPU: vertex arrays and indices the backend uploads as they
// are. Units are world units (metres of the scene); normals are unit length;
// UV (0,0) is the bottom-left of a picture. Front faces wind counter-clockwise
// as they appear on screen (GL's default); in world terms, with the camera
// looking along +z, cross(b - a, c - a) points away from the face's outside.
// The generators build the shapes the game uses.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class MeshTopology {
    Triangles,  // every 3 indices one triangle
    Lines,      // every 2 indices one segment
    Points,     // every index one point (drawn pointSize pixels wide)
};

class Mesh {
public:
    explicit Mesh(std::string name = "mesh");
    // Not copyable: a copy would carry the same id, so the backend would draw one
    // for the other from its GPU cache.
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    MeshTopology topology = MeshTopology::Triangles;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // empty, or one per position
    std::vector<Vec2> uvs;      // empty, or one per position
    std::vector<Color> colors;  // empty (white), or one per position; multiplies the material
    std::vector<uint32_t> indices;
    float pointSize = 2;  // pixels, for Points; scaled by the screen's DPI factor
    float lineWidth = 1;  // pixels, for Lines (GL ES may clamp it to 1)
    // A sphere from sphere(), seen from outside: its radius, and a backend may draw the
    // true sphere in its place (the same UVs and normals, without the facets). 0 otherwise.
    float sphereRadius = 0;

    // Coarser stand-ins for a round mesh, for when it shows small on screen: each is drawn
    // instead of it while one local unit at the mesh's origin spans at most
    // `maxPixelsPerUnit` screen pixels. Sorted from the coarsest (smallest limit) up.
    struct Level {
        std::shared_ptr<const Mesh> mesh;
        float maxPixelsPerUnit = 0;
    };
    std::vector<Level> levels;

    // How far a coarser level's outline may stray from the true shape on screen, in pixels:
    // too little for anyone to see, even on an edge that turns as the mesh spins.
    static constexpr float kLevelTolerancePixels = 0.25f;

    // The mesh to draw where one local unit at the origin spans `pixelsPerUnit` pixels:
    // the coarsest level that holds there, or this mesh itself.
    const Mesh& levelFor(float pixelsPerUnit) const;
    // Gives this mesh levels for a round outline of `radius` drawn with `sides` sides:
    // `build(n)` makes the same shape with n sides, for n from seven eighths of `sides`
    // down to `fewestSides` in eighths. A level with n sides holds while its outline stays
    // within kLevelTolerancePixels of the true circle.
    void addRoundLevels(float radius, int sides, int fewestSides,
                        const std::function<std::shared_ptr<Mesh>(int sides)>& build);

    uint64_t id() const { return id_; }
    // Bump after editing the arrays so the backend uploads them again.
    uint64_t version() const { return version_; }
    void markChanged() { ++version_; }

    // Smallest box holding every position (local space); min = max = 0 when empty.
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;

    // UV sphere centred at the origin: `segments` around, `rings` from pole to pole.
    // insideOut turns the triangles (and normals) inward, for a sky dome.
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 32, int rings = 16,
                                        bool insideOut = false);
    // The same sphere with coarser levels (rings in proportion), down to six segments.
    static std::shared_ptr<Mesh> sphereWithLevels(float radius, int segments, int rings);
    // Box centred at the origin with the given edge lengths.
    static std::shared_ptr<Mesh> box(Vec3 size = Vec3::one());
    // Upright cylinder (axis along y) centred at the origin, with caps.
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2, int segments = 24);
    // The same cylinder with coarser levels, down to six segments.
    static std::shared_ptr<Mesh> cylinderWithLevels(float radius, float height, int segments);
    // Horizontal plane (facing +y) centred at the origin, `cells` squares per side.
    static std::shared_ptr<Mesh> plane(float width = 10, float depth = 10, int cells = 1);
    // Upright quad facing -z (towards a camera looking along +z) centred at the origin.
    static std::shared_ptr<Mesh> quad(float width = 1, float height = 1);
    // Segments: points[2i] to points[2i+1]; colours per point when given.
    static std::shared_ptr<Mesh> lines(const std::vector<Vec3>& points,
                                       const std::vector<Color>& colors = {});
    // A connected path through the points (closed joins the last to the first).
    static std::shared_ptr<Mesh> lineStrip(const std::vector<Vec3>& points, bool closed = false,
                                           const std::vector<Color>& colors = {});
    static std::shared_ptr<Mesh> points(const std::vector<Vec3>& points,
                                        const std::vector<Color>& colors = {}, float pointSize = 2);

private:
    uint64_t id_;
    uint64_t version_ = 1;
    int levelSides_ = 0;  // as a level: its sides
};

}  // namespace engine
