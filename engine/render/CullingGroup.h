#pragma once
// Visibility tracking for many spheres at once: each frame (in the render
// phase, after the camera rig) every sphere is tested against the target
// camera's view and put into a distance band from the reference object, and
// onStateChanged hears only the spheres whose visibility or band changed. So a
// crowd of scattered objects costs one position copy each per frame.
//
// Bands: the distance from the reference point to a sphere's surface is in
// band i when it is below boundingDistances[i] and not below the one before;
// beyond the last distance is band boundingDistances.size().
// Spheres start invisible in band 0.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class Camera;
class Object;
class Runtime;

struct BoundingSphere {
    Vec3 position;     // world
    float radius = 1;  // world units
};

struct CullingGroupEvent {
    int index = 0;
    bool isVisible = false;
    bool wasVisible = false;
    int currentDistance = 0;  // band
    int previousDistance = 0;
};

class CullingGroup {
public:
    explicit CullingGroup(Runtime& runtime);
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    Ref<Camera> targetCamera;
    // Distances are measured from this object's position (none: the camera).
    Ref<Object> distanceReference;
    std::vector<float> boundingDistances;  // increasing, world units
    // The game updates the positions; one state per sphere.
    std::vector<BoundingSphere> spheres;
    std::function<void(const CullingGroupEvent&)> onStateChanged;

    bool isVisible(int index) const;
    int distanceBand(int index) const;

    // One pass over the spheres (the runtime calls it every frame).
    void update();
    static void updateAll(Runtime& runtime);

private:
    struct State {
        bool visible = false;
        int band = 0;
    };
    Runtime& runtime_;
    std::vector<State> states_;
    // Each pass's tests, one per sphere, kept so a pass allocates nothing.
    std::vector<std::int32_t> visible_;
    std::vector<float> squaredDistance_;
};

}  // namespace engine
