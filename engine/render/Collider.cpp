/*
 * Tests a ray against one sphere or box that follows its object's transform, and finds the nearest
 * hit among the enabled colliders of a runtime.
 */
#include "engine/render/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/EnabledSet.h"

namespace engine {

std::optional<float> Collider::raycast(const Ray& ray, float maxDistance) const {
    const Transform& t = transform();
    if (shape == ColliderShape::Sphere) {
        Vec3 s = t.lossyScale();
        // Absolute values keep mirrored scales usable: radius 0.5 with scale (1, -3, 2) gives 1.5.
        float r = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        Vec3 c = t.transformPoint(center);
        Vec3 oc = ray.origin - c;
        float b = dot(oc, ray.direction);
        // The quadratic is solved without its leading term, so the ray direction must have length
        // 1.
        float disc = b * b - (dot(oc, oc) - r * r);
        if (disc < 0) return std::nullopt;
        float root = std::sqrt(disc);
        float d = -b - root;
        // From the centre of a sphere of radius 1 the roots are -1 and 1, so the exit at 1 is
        // returned.
        if (d < 0) d = -b + root;  // the ray starts inside
        if (d < 0 || d > maxDistance) return std::nullopt;
        return d;
    }
    // Box: slab test in the object's local space, distances mapped back to world.
    Mat4 toLocal = t.localToWorldMatrix().inverse();
    Vec3 o = toLocal.transformPoint(ray.origin);
    Vec3 farWorld = ray.at(1);
    // Left unnormalised on purpose: under scale 2 the local direction has length 0.5, which keeps
    // the slab distances in world units.
    Vec3 dir = toLocal.transformPoint(farWorld) - o;  // local direction per world unit
    Vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    float tMin = 0, tMax = maxDistance;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {dir.x, dir.y, dir.z};
    const float los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces either misses or is not limited by them, and
        // dividing would blow up.
        if (std::fabs(ds[i]) < 1e-12f) {
            if (os[i] < los[i] || os[i] > his[i]) return std::nullopt;
            continue;
        }
        float t1 = (los[i] - os[i]) / ds[i], t2 = (his[i] - os[i]) / ds[i];
        if (t1 > t2) std::swap(t1, t2);
        // tMin starts at 0, so a ray that begins inside the box reports distance 0.
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    return tMin;
}

void Collider::onEnable() {
    EnabledSet<Collider>::add(this);
}

void Collider::onDisable() {
    EnabledSet<Collider>::remove(this);
}

std::optional<Collider::Hit> Collider::raycastAll(Runtime& runtime, const Ray& ray,
                                                  float maxDistance) {
    std::optional<Hit> best;
    for (Collider* collider : EnabledSet<Collider>::of(runtime)) {
        // The best distance so far becomes the limit for later colliders. On a tie the earlier one
        // stays.
        auto d = collider->raycast(ray, best ? best->distance : maxDistance);
        if (d && (!best || *d < best->distance)) best = Hit{collider, *d, ray.at(*d)};
    }
    return best;
}

}  // namespace engine
