#pragma once
// The visitors of the "Main" scene, authored in code: the figures the visitor pool copies,
// the holder of a money popup, the floor they walk on, and the pools that hand them to the
// visitor manager.
//
// A visitor is a small round figure (a capsule body on two legs, a head with eyes) in the
// coat colour of its template, about 1.4 m tall; its second model, the rare visitor, wears a
// glowing gold top hat. Each model has an animation player with the states "Idle" (a slow
// breath) and "Walk" (swinging legs and a bob). Its collider reaches up over the heart, so a
// tap on the heart (whose pictures let taps through) lands on the visitor.

#include <vector>

#include "engine/core/Prefab.h"

namespace engine {
class NavSurface;
class Scene;
}  // namespace engine

namespace lumenhall {

class VisitorMgr;

// World-space height of the heart's holder above a visitor's feet, and its scale
// (a 1-unit bubble shows 0.6 m across).
inline constexpr float kVisitorHeartHeight = 1.85f;
inline constexpr float kVisitorHeartScale = 0.6f;
// How close visitors come to the rails and the planet's pedestal, metres from their centre.
inline constexpr float kVisitorWallClearance = 0.4f;
inline constexpr float kVisitorPedestalKeepOut = 1.4f;  // half the side of the square kept free

// The visitor templates, one coat colour each; the pool copies them in turn.
std::vector<engine::Prefab> visitorTemplates();
// A VisitorPopupObjCtrl over a world-space canvas for its label.
engine::Prefab visitorPopupTemplate();

// The walkable floor: the museum floor less a margin along the rails, less the two exhibit
// daises beside the planet (the zones the visitors never aim for) and a square round the
// planet's pedestal, as convex pieces joined edge to edge.
engine::NavSurface& buildVisitorFloor(engine::Scene& scene);
// The floor, the visitor pool and the popup pool, given to `visitors`.
void buildVisitors(engine::Scene& scene, VisitorMgr& visitors);

}  // namespace lumenhall
