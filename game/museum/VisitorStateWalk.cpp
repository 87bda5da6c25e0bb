/*
 * Keeps a visitor walking by giving its navigation agent one random destination after another.
 * Start and Update both choose through setTargetPosition, which turns an angle and a distance into
 * a floor point by way of targetAt and keepOutOfZones. The agent is looked up once, in the
 * constructor, and tested before each use, so without one only the animation plays.
 */
#include "game/museum/VisitorStateWalk.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/RuntimeParts.h"

namespace lumenhall {

VisitorStateWalk::VisitorStateWalk(engine::Transform& visitorTrans, engine::Animator* anim)
    : BaseVisitorState(visitorTrans, anim),
      meshAgent(visitorTrans.object().getComponent<engine::NavAgent>()) {
    if (!meshAgent) {
        engine::Log::error("Visitor " + visitorTrans.object().name() +
                           " has no path-finding agent: it cannot walk");
    }
}

void VisitorStateWalk::Start() {
    play("Walk");
    setTargetPosition();
}

void VisitorStateWalk::Update() {
    engine::NavAgent* agent = meshAgent.get();
    if (agent && agent->remainingDistance() <= kArrivalDistance) setTargetPosition();
}

void VisitorStateWalk::Complete() {
    // The agent would otherwise go on to its last target after the state has ended.
    if (engine::NavAgent* agent = meshAgent.get()) agent->setDestination(trans.position());
}

void VisitorStateWalk::setTargetPosition() {
    engine::Random& random = engine::randomOf(trans.object().runtime());
    const int angle = random.range(0, 359);    // 0 .. 358
    const int distance = random.range(2, 18);  // 2 .. 17
    if (engine::NavAgent* agent = meshAgent.get()) agent->setDestination(targetAt(angle, distance));
}

engine::Vec3 VisitorStateWalk::targetAt(int angleDeg, int distance) {
    const double theta = angleDeg * std::numbers::pi / 180.0;
    const auto x = static_cast<float>(std::cos(theta) * distance);
    const auto z = static_cast<float>(std::sin(theta) * distance);
    return keepOutOfZones(x, z);
}

engine::Vec3 VisitorStateWalk::keepOutOfZones(float x, float z) {
    // Angle 0 at distance 6 gives (6, 0, 0), which becomes (7, 0, -2.5). The comparisons are
    // strict, so a point with z exactly 1 or -2 stays.
    if (4.8 < x && x < 8.2 && -2 < z && z < 1) {
        x = 7;
        z = -2.5f;
    }
    if (-8.2 < x && x < -4.8 && -2 < z && z < 1) {
        x = -7;
        z = -2.5f;
    }
    return {x, 0, z};
}

}  // namespace lumenhall
