/*
 * Turns a set of convex polygons into a walkable graph and answers point and path queries on it,
 * working in the (x, z) plane and adding the height only to results. Adding a polygon fixes its
 * winding and joins it at once to those added before, so the winding must be settled before the
 * edges are compared. A path query snaps both ends to the floor, limits the target to what the
 * start can reach, picks a chain of shared edges and pulls a string through them. Queries change
 * nothing, but the chain holds pointers into the polygons, so these must stay unchanged while it
 * is in use.
 */
#include "engine/nav/NavSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/render/EnabledSet.h"

namespace engine {
namespace {

// Metres: corners this close count as the same place, edges this close as one line.
constexpr float kEps = 1e-4f;

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float dot2(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
// > 0 when c lies to the left of the line from o through a.
float turn(Vec2 o, Vec2 a, Vec2 c) {
    // The result equals the length of a - o times the distance of c from that line, which is why
    // callers scale their tolerance by the edge length.
    return cross(a - o, c - o);
}
bool same(Vec2 a, Vec2 b) {
    return (a - b).length() <= kEps;
}

// Shoelace sum, positive for counter-clockwise corners: (0,0), (1,0), (1,1), (0,1) give 0 + 1 + 1
// + 0 = 2, halved to 1.
float signedArea(const std::vector<Vec2>& corners) {
    float twice = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        twice += cross(corners[i], corners[(i + 1) % corners.size()]);
    }
    return twice / 2;
}

Vec2 closestOnSegment(Vec2 a, Vec2 b, Vec2 p) {
    const Vec2 ab = b - a;
    const float len2 = dot2(ab, ab);
    // A segment of no length would divide by zero below.
    if (len2 <= 0) return a;
    // Clamping keeps the result between the ends: for a (0,0), b (4,0) and p (6,3), 24 / 16 = 1.5
    // becomes 1, which gives b.
    const float t = std::clamp(dot2(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Counter-clockwise corners: the inside is to the left of every edge.
bool inside(const std::vector<Vec2>& corners, Vec2 p) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec2 a = corners[i];
        const Vec2 b = corners[(i + 1) % corners.size()];
        // The slack lets a point up to kEps outside an edge count as inside, so rounding does not
        // push points off a border.
        if (turn(a, b, p) < -kEps * (b - a).length()) return false;
    }
    return true;
}

Vec2 closestOnPolygon(const std::vector<Vec2>& corners, Vec2 p) {
    // A point inside comes back unmoved, so its distance is exactly 0, which locate() uses to stop
    // early.
    if (inside(corners, p)) return p;
    Vec2 best = corners.front();
    float bestDist = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec2 q = closestOnSegment(corners[i], corners[(i + 1) % corners.size()], p);
        const float d = (q - p).length();
        if (d < bestDist) {
            bestDist = d;
            best = q;
        }
    }
    return best;
}

struct Gate {
    Vec2 left, right;
};

// Pulls a string taut from the first gate to the last (the start and the end, each a gate
// of zero width) through the gates in between: the corners where it bends.
std::vector<Vec2> pullString(const std::vector<Gate>& gates) {
    std::vector<Vec2> path{gates.front().left};
    Vec2 apex = gates.front().left;
    Vec2 left = apex;
    Vec2 right = apex;
    std::size_t leftAt = 0;
    std::size_t rightAt = 0;
    for (std::size_t i = 1; i < gates.size(); ++i) {
        const Gate& gate = gates[i];
        // The right side closes in unless it would cross the left one: then the left
        // corner is where the string bends, and the walk goes on from there.
        if (turn(apex, right, gate.right) >= 0) {
            // A side still at the apex has no direction yet, so it takes the new corner without a
            // crossing test.
            if (same(apex, right) || turn(apex, left, gate.right) < 0) {
                right = gate.right;
                rightAt = i;
            } else {
                apex = left;
                path.push_back(apex);
                right = apex;
                rightAt = leftAt;
                // The funnel restarts at the new apex, so gates after that corner must be scanned
                // again; the loop's increment moves on to the first of them.
                i = leftAt;
                continue;
            }
        }
        // Mirror image of the right side, with the signs of the turns swapped.
        if (turn(apex, left, gate.left) <= 0) {
            if (same(apex, left) || turn(apex, right, gate.left) > 0) {
                left = gate.left;
                leftAt = i;
            } else {
                apex = right;
                path.push_back(apex);
                left = apex;
                leftAt = rightAt;
                i = rightAt;
                continue;
            }
        }
    }
    const Vec2 end = gates.back().left;
    if (!same(path.back(), end)) path.push_back(end);
    return path;
}

}  // namespace

// Convexity is the caller's duty and is not checked; inside() and the straight walk within one
// polygon both rely on it.
void NavSurface::addPolygon(std::vector<Vec2> corners) {
    if (corners.size() < 3) return;
    const float area = signedArea(corners);
    if (std::fabs(area) <= kEps * kEps) return;
    // Reversing clockwise input gives one winding throughout, which inside() and the left and
    // right of portals depend on.
    if (area < 0) std::reverse(corners.begin(), corners.end());
    polygons_.push_back(Polygon{std::move(corners), {}});
    // The polygon has to be stored first, as link() finds it by index.
    link(static_cast<int>(polygons_.size()) - 1);
}

void NavSurface::addRect(Vec2 min, Vec2 max) {
    // Swapping min and max along one axis only makes the order clockwise, which addPolygon() turns
    // round.
    addPolygon({{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}});
}

void NavSurface::clear() {
    // The joins go with the polygons that hold them. Agents keep their own copy of a path, so one
    // already walking is not halted by this.
    polygons_.clear();
}

void NavSurface::link(int index) {
    // This reference and `old` hold because polygons_ itself does not grow here, only the portal
    // lists inside it.
    Polygon& added = polygons_[static_cast<std::size_t>(index)];
    for (int other = 0; other < index; ++other) {
        Polygon& old = polygons_[static_cast<std::size_t>(other)];
        for (std::size_t i = 0; i < added.corners.size(); ++i) {
            const Vec2 a = added.corners[i];
            const Vec2 b = added.corners[(i + 1) % added.corners.size()];
            const Vec2 ab = b - a;
            const float len = ab.length();
            for (std::size_t j = 0; j < old.corners.size(); ++j) {
                const Vec2 c = old.corners[j];
                const Vec2 d = old.corners[(j + 1) % old.corners.size()];
                // Neighbours run a shared edge in opposite directions, on one line.
                if (dot2(ab, d - c) >= 0) continue;
                // Dividing both sides by len shows the test: c and d must each lie within kEps of
                // the line through a and b.
                if (std::fabs(turn(a, b, c)) > kEps * len || std::fabs(turn(a, b, d)) > kEps * len)
                    continue;
                // Positions of c and d along a -> b, where 0 is a and 1 is b. For a (0,0), b
                // (4,0), c (6,0), d (1,0) they are 1.5 and 0.25, so the shared stretch runs from
                // 0.25 to 1, that is (1,0) to (4,0).
                const float tc = dot2(c - a, ab) / (len * len);
                const float td = dot2(d - a, ab) / (len * len);
                const float lo = std::max(0.0f, std::min(tc, td));
                const float hi = std::min(1.0f, std::max(tc, td));
                // Drops edges that meet only at a point, and those on one line that do not
                // overlap.
                if ((hi - lo) * len <= kEps) continue;
                const Vec2 nearA = a + ab * lo;
                const Vec2 nearB = a + ab * hi;
                // Walking out of a polygon through its own edge a -> b, b is on the left.
                added.portals.push_back({other, nearB, nearA});
                old.portals.push_back({index, nearA, nearB});
            }
        }
    }
}

// On equal distances the polygon added first wins. `among`, when given, needs one entry per
// polygon.
std::optional<NavSurface::Located> NavSurface::locate(Vec2 p,
                                                      const std::vector<bool>* among) const {
    std::optional<Located> nearest;
    float nearestDist = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < polygons_.size(); ++i) {
        if (among && !(*among)[i]) continue;
        const Vec2 q = closestOnPolygon(polygons_[i].corners, p);
        const float d = (q - p).length();
        if (d < nearestDist) {
            nearestDist = d;
            nearest = Located{static_cast<int>(i), q};
            if (d == 0) break;
        }
    }
    return nearest;
}

std::vector<bool> NavSurface::reachableFrom(int polygon) const {
    std::vector<bool> seen(polygons_.size(), false);
    std::vector<int> open{polygon};
    seen[static_cast<std::size_t>(polygon)] = true;
    while (!open.empty()) {
        const int at = open.back();
        open.pop_back();
        for (const Portal& portal : polygons_[static_cast<std::size_t>(at)].portals) {
            if (seen[static_cast<std::size_t>(portal.to)]) continue;
            // Marked when pushed, not when popped, so a polygon enters the list once even where
            // joins form a ring.
            seen[static_cast<std::size_t>(portal.to)] = true;
            open.push_back(portal.to);
        }
    }
    return seen;
}

// Dijkstra's search over polygons. The result is empty when `to` is `from` or cannot be reached.
std::vector<const NavSurface::Portal*> NavSurface::corridor(int from, Vec2 start, int to,
                                                            Vec2 end) const {
    // Shortest chain of polygons, measured from the start through the middles of the
    // shared edges to the end. Floors are a handful of pieces: a plain scan beats a heap.
    const std::size_t n = polygons_.size();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> cost(n, inf);
    std::vector<Vec2> entry(n);
    std::vector<int> previous(n, -1);
    std::vector<const Portal*> via(n, nullptr);
    std::vector<bool> done(n, false);
    cost[static_cast<std::size_t>(from)] = 0;
    entry[static_cast<std::size_t>(from)] = start;
    for (;;) {
        int at = -1;
        for (std::size_t i = 0; i < n; ++i) {
            if (!done[i] && cost[i] < inf &&
                (at < 0 || cost[i] < cost[static_cast<std::size_t>(at)]))
                at = static_cast<int>(i);
        }
        // Stops when `to` is the cheapest left, since no other chain can then beat it, or when
        // nothing reachable remains.
        if (at < 0 || at == to) break;
        const auto u = static_cast<std::size_t>(at);
        done[u] = true;
        for (const Portal& portal : polygons_[u].portals) {
            const auto v = static_cast<std::size_t>(portal.to);
            if (done[v]) continue;
            const Vec2 middle = (portal.left + portal.right) * 0.5f;
            float c = cost[u] + (middle - entry[u]).length();
            // The last leg counts here so that different ways into `to` compare by whole length: 2
            // to the middle and 3 on to the end make 5.
            if (portal.to == to) c += (end - middle).length();
            if (c < cost[v]) {
                cost[v] = c;
                entry[v] = middle;
                previous[v] = at;
                via[v] = &portal;
            }
        }
    }
    std::vector<const Portal*> crossed;
    // Walks back from `to`; `from` was settled before any portal was tried, so its via stays null
    // and ends the loop.
    for (int at = to; via[static_cast<std::size_t>(at)];
         at = previous[static_cast<std::size_t>(at)])
        crossed.push_back(via[static_cast<std::size_t>(at)]);
    std::reverse(crossed.begin(), crossed.end());
    return crossed;
}

std::optional<Vec3> NavSurface::closestPoint(Vec3 point) const {
    const std::optional<Located> found = locate({point.x, point.z});
    if (!found) return std::nullopt;
    return lift(found->point);
}

bool NavSurface::contains(Vec3 point) const {
    const Vec2 p{point.x, point.z};
    return std::any_of(polygons_.begin(), polygons_.end(),
                       [p](const Polygon& polygon) { return inside(polygon.corners, p); });
}

std::vector<Vec3> NavSurface::findPath(Vec3 from, Vec3 to) const {
    const std::optional<Located> start = locate({from.x, from.z});
    if (!start) return {};
    // Includes at least the start's own polygon, so the search for the end has a candidate even on
    // an island.
    const std::vector<bool> reachable = reachableFrom(start->polygon);
    const std::optional<Located> end = locate({to.x, to.z}, &reachable);
    std::vector<Vec2> corners;
    // Within one convex polygon the straight line stays on the floor, so no search is needed. If
    // both points coincide the path is a single corner, not empty, and NavAgent still counts it as
    // found.
    if (end->polygon == start->polygon) {
        corners = {start->point};
        if (!same(start->point, end->point)) corners.push_back(end->point);
    } else {
        // Start and end become gates of zero width, as pullString() expects.
        std::vector<Gate> gates{{start->point, start->point}};
        for (const Portal* portal :
             corridor(start->polygon, start->point, end->polygon, end->point))
            gates.push_back({portal->left, portal->right});
        gates.push_back({end->point, end->point});
        corners = pullString(gates);
    }
    std::vector<Vec3> path;
    path.reserve(corners.size());
    for (Vec2 c : corners) path.push_back(lift(c));
    return path;
}

NavSurface* NavSurface::current(const Runtime& runtime) {
    const std::vector<NavSurface*> enabled = EnabledSet<NavSurface>::of(runtime);
    return enabled.empty() ? nullptr : enabled.front();
}

void NavSurface::onEnable() {
    // Makes this surface available to current(), which NavAgent falls back on when it has no
    // surface of its own.
    EnabledSet<NavSurface>::add(this);
}

void NavSurface::onDisable() {
    EnabledSet<NavSurface>::remove(this);
}

}  // namespace engine
