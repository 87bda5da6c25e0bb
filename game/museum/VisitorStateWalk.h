#pragma once
// A visitor strolling: the "Walk" animation, and a new target somewhere around the hall's
// centre whenever it gets where it was going. Leaving the state stops it where it is.

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/nav/NavAgent.h"
#include "game/museum/BaseVisitorState.h"

namespace lumenhall {

class VisitorStateWalk : public BaseVisitorState {
public:
    // Remaining path at or below which the target counts as reached, metres.
    static constexpr float kArrivalDistance = 0.1f;

    // Finds the path-finding agent on the visitor's object.
    VisitorStateWalk(engine::Transform& visitorTrans, engine::Animator* anim);

    engine::Ref<engine::NavAgent> meshAgent;  // none: the visitor walks nowhere

    void Start() override;
    void Update() override;
    void Complete() override;

    // A random target: 0 to 358 degrees round the world origin, 2 to 17 metres out.
    void setTargetPosition();
    // The target `angleDeg` degrees round and `distance` metres out from the world origin,
    // kept out of the two zones either side of it.
    static engine::Vec3 targetAt(int angleDeg, int distance);
    // A point inside x 4.8 .. 8.2 (or -8.2 .. -4.8), z -2 .. 1 becomes the point just in
    // front of that zone, (7, 0, -2.5) (or (-7, 0, -2.5)); any other stays.
    static engine::Vec3 keepOutOfZones(float x, float z);
};

}  // namespace lumenhall
