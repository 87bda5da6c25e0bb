#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Metres: closer than this to a corner counts as there; moved further than this by
// something else counts as placed anew.
constexpr float kReached = 1e-4f;
constexpr float kMovedElsewhere = 1e-3f;

float flatDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

NavSurface* NavAgent::floor() {
    if (NavSurface* chosen = surface.get()) return chosen;
    return NavSurface::current(runtime());
}

void NavAgent::onEnable() {
    NavSurface* nav = floor();
    if (!nav) return;
    if (std::optional<Vec3> onFloor = nav->closestPoint(transform().position())) {
        transform().setPosition(*onFloor);
        placed_ = *onFloor;
    }
    if (hasPath_) setDestination(requested_);
}

bool NavAgent::setDestination(Vec3 target) {
    requested_ = target;
    NavSurface* nav = floor();
    std::vector<Vec3> path =
        nav ? nav->findPath(transform().position(), target) : std::vector<Vec3>{};
    if (path.empty()) {
        resetPath();
        return false;
    }
    // The first corner is the agent's own place on the floor.
    transform().setPosition(path.front());
    placed_ = path.front();
    destination_ = path.back();
    corners_.assign(path.begin() + 1, path.end());
    hasPath_ = true;
    return true;
}

Vec3 NavAgent::destination() const {
    return hasPath_ ? destination_ : transform().position();
}

float NavAgent::remainingDistance() const {
    if (!hasPath_) return 0;
    float total = 0;
    Vec3 at = transform().position();
    for (Vec3 corner : corners_) {
        total += flatDistance(at, corner);
        at = corner;
    }
    return total;
}

bool NavAgent::warp(Vec3 position) {
    NavSurface* nav = floor();
    std::optional<Vec3> onFloor = nav ? nav->closestPoint(position) : std::nullopt;
    resetPath();
    if (!onFloor) return false;
    transform().setPosition(*onFloor);
    placed_ = *onFloor;
    return true;
}

void NavAgent::resetPath() {
    corners_.clear();
    hasPath_ = false;
    currentSpeed_ = 0;
    velocity_ = {};
}

void NavAgent::update() {
    if (!hasPath_) return;
    // Placed somewhere else since the last frame: back onto the floor, and the way from there.
    if (flatDistance(transform().position(), placed_) > kMovedElsewhere) {
        if (!setDestination(requested_)) return;
    }
    const float dt = timeOf(runtime()).deltaTime;
    const float ahead = remainingDistance() - stoppingDistance;
    if (isStopped || ahead <= 0 || dt <= 0) {
        currentSpeed_ = 0;
        velocity_ = {};
        return;
    }
    // Fast enough to reach the stop at the given braking, no faster.
    const float brakingLimit = std::sqrt(2 * acceleration * ahead);
    const float wanted = std::min(speed, brakingLimit);
    const float change = acceleration * dt;
    currentSpeed_ = std::clamp(wanted, currentSpeed_ - change, currentSpeed_ + change);
    const float step = std::min(currentSpeed_ * dt, ahead);

    const Vec3 from = transform().position();
    const Vec3 to = advance(from, step);
    transform().setPosition(to);
    placed_ = to;
    velocity_ = (to - from) / dt;
    turnTowards(to - from, dt);
}

Vec3 NavAgent::advance(Vec3 from, float distance) {
    Vec3 at = from;
    while (distance > 0 && !corners_.empty()) {
        const Vec3 corner = corners_.front();
        const float leg = flatDistance(at, corner);
        if (leg <= distance + kReached) {
            at = corner;
            distance -= leg;
            // The end stays in the list so the path still knows where it ends.
            if (corners_.size() == 1) break;
            corners_.erase(corners_.begin());
        } else {
            at = at + (corner - at) * (distance / leg);
            distance = 0;
        }
    }
    return at;
}

void NavAgent::turnTowards(Vec3 direction, float dt) {
    if (std::hypot(direction.x, direction.z) <= kReached) return;
    const float wanted = std::atan2(direction.x, direction.z) * kRadToDeg;  // forward is +z
    const float facing = transform().rotation().eulerAngleY();
    float delta = std::remainder(wanted - facing, 360.0f);
    const float most = angularSpeed * dt;
    delta = std::clamp(delta, -most, most);
    transform().setRotation(Quat::euler(0, facing + delta, 0));
}

}  // namespace engine
