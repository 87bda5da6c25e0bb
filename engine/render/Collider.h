#pragma once
// A shape that pointer rays can hit, so 3D objects can be tapped. The shape
// follows its object's transform (position, rotation, scale).

#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Ray.h"

namespace engine {

class Runtime;

enum class ColliderShape { Sphere, Box };

class Collider : public Component {
public:
    Collider() = default;
    explicit Collider(float sphereRadius) : radius(sphereRadius) {}
    explicit Collider(Vec3 boxSize) : shape(ColliderShape::Box), size(boxSize) {}

    ColliderShape shape = ColliderShape::Sphere;
    Vec3 center{};            // local units
    float radius = 0.5f;      // local units (scaled by the largest axis of the object's scale)
    Vec3 size = Vec3::one();  // box edge lengths, local units

    // World distance along the ray to the first hit, if any, within maxDistance.
    std::optional<float> raycast(const Ray& ray, float maxDistance = 1e30f) const;

    struct Hit {
        Collider* collider = nullptr;
        float distance = 0;  // world units
        Vec3 point;
    };
    // The nearest enabled collider (of an active object) hit by the ray.
    static std::optional<Hit> raycastAll(Runtime& runtime, const Ray& ray,
                                         float maxDistance = 1e30f);

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
