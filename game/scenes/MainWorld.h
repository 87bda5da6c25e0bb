#pragma once
// What the "Main" scene shows: the night sky, the real camera driven by the
// virtual-camera rig and the rig's views, the planet hovering over its pedestal
// in the middle of the museum floor, the exhibits' daises at the sides, light
// motes drifting over the hall, hills on the horizon, and the places of the
// sky's field, its constellations and the tutorial's dome.
//
// The world is laid out for a camera standing at -z and looking along +z into
// the hall (the renderer's light comes from that side too); metres, y up.

#include "engine/math/Math.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace lumenhall {

// The planet's centre and radius (MuseumMgr.PlntTrans is the object there).
inline constexpr engine::Vec3 kPlntPosition{0, 2.4f, 0};
inline constexpr float kPlntRadius = 1.3f;

// The normal view (CameraMgr.vcamMain): its place, within CameraMgr's pinch range
// in z, and the point it looks at; vertical field of view in degrees.
inline constexpr engine::Vec3 kVcamMainPosition{0, 3.6f, -12};
inline constexpr engine::Vec3 kVcamMainLookAt{0, 2.9f, 0};
inline constexpr float kVcamMainFieldOfView = 70;

// Where the normal view shows the planet's centre at the start, in the 1080 x 1920
// reference layout with the origin at the top-left (the end-to-end tests look
// there), and its radius there in reference pixels.
inline constexpr float kPlntScreenCentre[2] = {540, 1017};
inline constexpr float kPlntScreenRadius = 148;

// The sky's star layers lit when the scene starts: the brightest stars only. The
// tutorial's first projection lights the rest (SkyMgr.setStarrySkyLayer(3)).
inline constexpr int kFirstStarLayers = 1;

// Makes the "Sky" object with the scene's sky material. Build it before the
// managers: SkyMgr takes the scene's current sky when it wakes, and a sky made
// after it would not be awake by then.
void buildMainSky(engine::Scene& scene);

// Builds the rest of the world and hands its parts to the managers that are
// children of `managers`: CameraMgr (the real camera and the virtual cameras),
// SkyMgr (the field, the constellations' places, the dome's look), MuseumMgr (the
// planet, its close-up camera and its projection effect) and ExhibitMgr (the
// place of the exhibit pool). A missing manager is an authoring error
// (std::logic_error).
void buildMainWorld(engine::Scene& scene, engine::Object& managers);

}  // namespace lumenhall
