#pragma once
// Walks its object over a NavSurface: given a destination it finds a path at
// once and, each frame, speeds up towards `speed`, brakes so as to stop at the
// end of the path (less `stoppingDistance`), and turns the object about the
// vertical axis towards where it walks. A destination off the floor, or on a
// piece it cannot reach, becomes the closest point it can reach: the path ends
// there, and remainingDistance counts down to 0 on arrival.
//
// The agent keeps its object on the floor: it moves onto its closest point when
// enabled and whenever something else has moved it (and then finds its way to
// the same destination again). Agents do not avoid one another.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/nav/NavSurface.h"

namespace engine {

class NavAgent : public Component {
public:
    float speed = 3.5f;          // metres per second at full walk
    float angularSpeed = 120;    // degrees per second of turning
    float acceleration = 8;      // metres per second, per second, speeding up and braking
    float stoppingDistance = 0;  // metres short of the path's end where it stops
    bool isStopped = false;      // holds still, keeping its path
    // The floor to walk on; none means NavSurface::current() at the time of need.
    Ref<NavSurface> surface;

    // Finds the way to `target` (its closest reachable point) from where the object is.
    // False, and no path, when there is no floor.
    bool setDestination(Vec3 target);
    // The end of the path (the reachable point), or where the object stands without one.
    Vec3 destination() const;
    // Metres along the path from the object to its end; 0 without a path.
    float remainingDistance() const;
    bool hasPath() const { return hasPath_; }
    // The corners still ahead, the end included.
    const std::vector<Vec3>& corners() const { return corners_; }
    Vec3 velocity() const { return velocity_; }
    // Puts the object on the floor at the point nearest `position`, standing, without a path.
    bool warp(Vec3 position);
    void resetPath();

protected:
    void onEnable() override;
    void update() override;

private:
    NavSurface* floor();
    // Follows the path `distance` metres from `from`; returns where it ends up.
    Vec3 advance(Vec3 from, float distance);
    void turnTowards(Vec3 direction, float dt);

    std::vector<Vec3> corners_;
    Vec3 destination_{};
    Vec3 requested_{};  // what setDestination was asked, for finding the way again
    Vec3 placed_{};     // where the agent last put its object
    Vec3 velocity_{};
    float currentSpeed_ = 0;
    bool hasPath_ = false;
};

}  // namespace engine
