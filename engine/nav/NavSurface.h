#pragma once
// The floor agents walk on: convex polygons on a horizontal plane at world
// height `height`, their corners given as world (x, z). Polygons that share a
// stretch of edge are joined there, so a floor of several pieces (an L-shaped
// hall, a floor around a plinth) is walked as one; polygons that only overlap
// or only touch at a corner are not joined. Pieces that nothing joins are
// islands: an agent on one never reaches another.
//
//   auto& floor = object.addComponent<NavSurface>();
//   floor.addRect({-8, -6}, {8, 6});
//   agent.setDestination({3, 0, 20});  // off the floor: it walks to (3, 0, 6)
//
// Paths are the shortest way through the chain of pieces the search picks
// (a string pulled taut through the shared edges), computed at once when asked.

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Runtime;

class NavSurface : public Component {
public:
    float height = 0;  // world y of the floor

    // A convex polygon, corners in order around it (either way round), as world (x, z).
    // Fewer than three corners, or corners that enclose no area, are ignored.
    void addPolygon(std::vector<Vec2> corners);
    // An axis-aligned rectangle between world (x, z) corners `min` and `max`.
    void addRect(Vec2 min, Vec2 max);
    void clear();
    std::size_t polygonCount() const { return polygons_.size(); }

    // The point of the floor nearest to `point` (its height ignored), at floor height;
    // none on an empty floor.
    std::optional<Vec3> closestPoint(Vec3 point) const;
    // Whether (x, z) of `point` lies on the floor (edges included).
    bool contains(Vec3 point) const;

    // The way from `from` towards `to`: both are first moved onto the floor (their closest
    // points), and `to` further to the closest point that can be reached from `from`.
    // The corners run from the start to the end, both included, at floor height.
    // Empty on an empty floor.
    std::vector<Vec3> findPath(Vec3 from, Vec3 to) const;

    // The first enabled surface of an active object of `runtime`, or nullptr.
    static NavSurface* current(const Runtime& runtime);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    struct Portal {
        int to;            // the polygon on the other side
        Vec2 left, right;  // as seen when walking out through it
    };
    struct Polygon {
        std::vector<Vec2> corners;  // counter-clockwise in (x, z)
        std::vector<Portal> portals;
    };
    struct Located {
        int polygon;
        Vec2 point;
    };

    // Joins polygon `index` to the earlier ones it shares an edge with.
    void link(int index);
    // The polygon holding `p`, or the nearest point of the polygons in `among` (all when empty).
    std::optional<Located> locate(Vec2 p, const std::vector<bool>* among = nullptr) const;
    std::vector<bool> reachableFrom(int polygon) const;
    // The shared edges crossed on the way from polygon `from` to polygon `to`, in order.
    std::vector<const Portal*> corridor(int from, Vec2 start, int to, Vec2 end) const;
    Vec3 lift(Vec2 p) const { return {p.x, height, p.y}; }

    std::vector<Polygon> polygons_;
};

}  // namespace engine
