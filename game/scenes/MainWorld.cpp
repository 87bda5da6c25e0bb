#include "game/scenes/MainWorld.h"

#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/VirtualCamera.h"
#include "game/camera/CameraMgr.h"
#include "game/camera/PlntZoomCamCtrl.h"
#include "game/museum/ExhibitMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/scenes/MainSceneSettings.h"
#include "game/scenes/MainWorldArt.h"
#include "game/sky/BillboardCtrl.h"
#include "game/sky/CullingCtrl.h"
#include "game/sky/FollowTarget.h"
#include "game/sky/PlntEmitter.h"
#include "game/sky/SkyMgr.h"
#include "game/sky/SpinPlanet.h"

namespace lumenhall {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec3;

// The museum's pieces, metres. The pedestal stays inside the 2 m round the
// origin that visitors never aim for; the daises stand on the two side zones
// they never aim for either (x 4.8..8.2, z -2..1).
constexpr float kPedestalRadius = 1.1f;
constexpr float kPedestalHeight = 0.55f;
constexpr float kRingInner = 1.75f, kRingOuter = 2.5f;  // the planet's ring
// The planet's axis (and its ring's) leans towards the normal view and to the
// side, so the ring is seen open from above; degrees.
constexpr Vec3 kPlntAxisTilt{-20, 0, 12};
constexpr float kDaisRadius = 1.35f, kDaisHeight = 0.16f;
constexpr float kDaisCentreX = 6.4f, kDaisCentreZ = -0.5f;
constexpr float kRailHeight = 0.9f;
constexpr float kHillsRadius = 90;

// Where the constellations hang, seen from the normal view: ahead and up, apart.
constexpr std::array<Vec3, 3> kZodiacPlaces{{{-10, 20, 40}, {10, 16, 42}, {1, 27, 46}}};

std::shared_ptr<engine::Material> lit(Color color, Color emission = Color::black()) {
    auto m = std::make_shared<engine::Material>("Lit", color);
    m->setEmissionColor(emission);
    return m;
}

std::shared_ptr<engine::Material> glow(const char* shader, Color color) {
    auto m = std::make_shared<engine::Material>(shader, color);
    m->blend = engine::BlendMode::Additive;
    m->cull = engine::CullMode::None;
    return m;
}

Object& meshObject(engine::Scene& scene, const std::string& name, Object* parent,
                   std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                   Vec3 localPosition = {}) {
    Object& o = scene.createObject(name, parent);
    o.transform().setLocalPosition(localPosition);
    o.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

template <class T>
T& managerOn(Object& managers, const char* name) {
    Object* holder = managers.find(name);
    T* manager = holder ? holder->getComponent<T>() : nullptr;
    if (!manager) {
        throw std::logic_error(std::string("the Main scene's world needs ") + name + " under " +
                               managers.name());
    }
    return *manager;
}

// A virtual camera of the rig, switched off unless `live`.
engine::VirtualCamera& virtualCamera(engine::Scene& scene, Object& rig, const char* name,
                                     Vec3 position, Vec3 lookAt, float fieldOfView, bool live) {
    Object& o = scene.createObject(name, &rig);
    o.transform().setPosition(position);
    o.transform().lookAt(lookAt);
    auto& vcam = o.addComponent<engine::VirtualCamera>();
    vcam.fieldOfView = fieldOfView;
    o.setActive(live);
    return vcam;
}

// Beams from the planet's crown into the sky, sparkles where they end and rings
// of light rolling out over the floor: the show of a projection, played from its
// start by the tutorial ("Projection_common", about ten seconds).
engine::Animator& buildProjectionFx(engine::Scene& scene, Object& planet) {
    Object& fx = scene.createObject("PlntProjectStarFx", &planet);
    constexpr int kBeams = 28;
    std::vector<Vec3> beams;
    std::vector<Color> beamColors;
    std::vector<Vec3> tips;
    const Vec3 crown{0, kPlntRadius * 0.9f, 0};
    for (int i = 0; i < kBeams; ++i) {
        // A golden-angle spiral over the upper sky: evenly spread, never in rows.
        const float t = (static_cast<float>(i) + 0.5f) / kBeams;
        const float elevation = (20 + 60 * t) * engine::kDegToRad;
        const float azimuth = static_cast<float>(i) * 2.39996f;
        const Vec3 dir{std::cos(elevation) * std::sin(azimuth), std::sin(elevation),
                       std::cos(elevation) * std::cos(azimuth)};
        const Vec3 tip = crown + dir * 30;
        beams.insert(beams.end(), {crown, tip});
        beamColors.insert(beamColors.end(), {{0.75f, 0.88f, 1, 1}, {0.35f, 0.55f, 1, 0}});
        tips.push_back(tip);
    }
    Object& beamObj = meshObject(scene, "Beams", &fx, engine::Mesh::lines(beams, beamColors),
                                 glow("Unlit", {1, 1, 1, 0.8f}));
    beamObj.transform().setLocalScale({0.01f, 0.01f, 0.01f});
    meshObject(scene, "Sparkles", &fx, engine::Mesh::points(tips, {}, 10),
               glow("Stars", {0.85f, 0.92f, 1, 1}));
    meshObject(scene, "Wave", &fx,
               ringMesh(0.8f, 1.0f, 96, {0.5f, 0.75f, 1, 0}, {0.6f, 0.85f, 1, 1}),
               glow("Unlit", {1, 1, 1, 1}), {0, -kPlntPosition.y + 0.02f, 0});

    using engine::AnimatedProperty;
    using engine::key3;
    using engine::keyColor;
    auto clip = std::make_shared<engine::AnimationClip>("Projection_common", 10.0f, false);
    clip->track("Beams", AnimatedProperty::LocalScale,
                {{0, key3(Vec3::one() * 0.01f)}, {1.5f, key3(Vec3::one())}});
    clip->track("Beams", AnimatedProperty::MaterialColor,
                {{0, keyColor({1, 1, 1, 0})},
                 {1.0f, keyColor({1, 1, 1, 0.9f})},
                 {8.5f, keyColor({1, 1, 1, 0.7f})},
                 {10, keyColor({1, 1, 1, 0})}});
    clip->track("Sparkles", AnimatedProperty::MaterialColor,
                {{0, keyColor({1, 1, 1, 0})},
                 {1.5f, keyColor({1, 1, 1, 0})},
                 {2.5f, keyColor({1, 1, 1, 1})},
                 {8.5f, keyColor({1, 1, 1, 1})},
                 {10, keyColor({1, 1, 1, 0})}});
    // Three rings, one every three seconds, each spreading and fading out.
    std::vector<engine::AnimationKey> waveScale, waveColor;
    for (int i = 0; i < 3; ++i) {
        const float at = 0.5f + 3.0f * static_cast<float>(i);
        waveScale.insert(waveScale.end(),
                         {{at, key3(Vec3::one() * 1.5f)}, {at + 2.9f, key3(Vec3::one() * 9.0f)}});
        waveColor.insert(waveColor.end(), {{at, keyColor({1, 1, 1, 0.9f})},
                                           {at + 2.9f, keyColor({1, 1, 1, 0})},
                                           {at + 2.95f, keyColor({1, 1, 1, 0})}});
    }
    clip->track("Wave", AnimatedProperty::LocalScale, waveScale);
    clip->track("Wave", AnimatedProperty::MaterialColor, waveColor);

    auto& animator = fx.addComponent<engine::Animator>();
    animator.addState({"Projection_common", clip, 1, ""});
    fx.setActive(false);
    return animator;
}

// The planet on its pedestal at the hall's centre: a spinning, tilted body with
// blinking lights and a ring, a glow round it and the projection show.
Object& buildPlanet(engine::Scene& scene, MuseumMgr& museum) {
    Object& pedestal = meshObject(scene, "PlntPedestal", nullptr,
                                  engine::Mesh::cylinder(kPedestalRadius, kPedestalHeight, 48),
                                  lit({0.30f, 0.32f, 0.42f}), {0, kPedestalHeight / 2, 0});
    meshObject(scene, "PedestalGlow", &pedestal,
               engine::Mesh::cylinder(kPedestalRadius * 0.82f, 0.04f, 48),
               lit({0.2f, 0.3f, 0.5f}, {0.08f, 0.2f, 0.42f}), {0, kPedestalHeight / 2 + 0.02f, 0});

    Object& planet = scene.createObject("Plnt");
    planet.transform().setPosition(kPlntPosition);
    museum.PlntTrans = &planet;

    Object& axis = scene.createObject("PlntAxis", &planet);
    axis.transform().setLocalEulerAngles(kPlntAxisTilt);
    Object& body = meshObject(
        scene, "PlntBody", &axis, engine::Mesh::sphereWithLevels(kPlntRadius, 64, 32), [&] {
            auto m = std::make_shared<engine::Material>("Planet", Color::white());
            m->setEmissionColor({0.01f, 0.015f, 0.035f});  // the night side is not pitch black
            m->setColor("_RimColor", {0.22f, 0.48f, 0.95f});
            m->mainTexture = planetSurfaceTexture(engine::appOf(scene.runtime()).contentCache);
            return m;
        }());
    body.addComponent<SpinPlanet>().speed = 6;

    // Beacons: glowing points just above the surface that flare white when they blink on
    // and smoulder amber between. Each blinks on its own material, so they share a start
    // only; the planet in front of them hides those on its far side.
    auto& emitter = body.addComponent<PlntEmitter>();
    auto beaconMesh = engine::Mesh::points({Vec3{}}, {}, 40);
    auto beaconMaterial = glow("Stars", {0.30f, 0.14f, 0.04f, 1});
    constexpr int kBeacons = 9;
    for (int i = 0; i < kBeacons; ++i) {
        const float latitude = (-50 + 100.0f * static_cast<float>(i % 5) / 4) * engine::kDegToRad;
        const float longitude = static_cast<float>(i) * 2.1f;
        const Vec3 at = Vec3{std::cos(latitude) * std::sin(longitude), std::sin(latitude),
                             std::cos(latitude) * std::cos(longitude)} *
                        (kPlntRadius * 1.02f);
        Object& beacon = meshObject(scene, "PlntLight" + std::to_string(i), &body, beaconMesh,
                                    beaconMaterial, at);
        emitter.plntLights.emplace_back(beacon.getComponent<engine::MeshRenderer>());
    }

    // The ring lies in the body's equator, so the spin leaves it where it is.
    // Its ringlets come from a picture across the ring's width.
    auto ringMaterial = glow("Unlit", {1, 1, 1, 0.8f});
    ringMaterial->blend = engine::BlendMode::Transparent;
    ringMaterial->mainTexture = planetRingTexture();
    meshObject(scene, "PlntRing", &axis,
               ringMesh(kRingInner, kRingOuter, 128, {0.80f, 0.86f, 1.0f, 0.95f},
                        {0.62f, 0.70f, 0.92f, 0.75f}),
               ringMaterial);

    // The glow faces the camera through the planet's centre, so the planet's near side
    // covers the middle of it: the band leaves out a disc of 0.6 radii there, inside even
    // the coarsest level of the body (which holds a ball of three quarters of its radius).
    auto haloMaterial = glow("Unlit", {0.35f, 0.6f, 1.0f, 0.55f});
    haloMaterial->mainTexture = haloTexture();
    Object& halo = meshObject(scene, "PlntHalo", &planet,
                              haloMesh(kPlntRadius * 3.4f, kPlntRadius * 1.2f), haloMaterial);
    halo.addComponent<BillboardCtrl>();

    museum.plntProjectStarFx = &buildProjectionFx(scene, planet);
    return planet;
}

// The floor (the same rectangle visitors walk on), the stone it is laid on, rails
// round the back and the sides, the exhibits' daises and the hills far off.
void buildHall(engine::Scene& scene) {
    Object& hall = scene.createObject("Museum");
    const Vec3 centre{kMuseumFloorCenterX, kMuseumFloorY, kMuseumFloorCenterZ};
    hall.transform().setPosition(centre);
    auto floorMaterial = lit(Color::white());
    floorMaterial->mainTexture = hallFloorTexture();
    meshObject(scene, "Floor", &hall, engine::Mesh::plane(kMuseumFloorWidth, kMuseumFloorDepth, 8),
               floorMaterial);
    // Just under the floor, so the two never fight over the same depth.
    meshObject(scene, "FloorBase", &hall,
               engine::Mesh::box({kMuseumFloorWidth + 0.6f, 0.8f, kMuseumFloorDepth + 0.6f}),
               lit({0.13f, 0.14f, 0.20f}), {0, -0.41f, 0});

    // Steps down from the open front to a plaza, so the view's foot is stone, not night.
    auto steps = lit({0.16f, 0.17f, 0.24f});
    constexpr int kSteps = 3;
    constexpr float kStepRise = 0.15f, kStepDepth = 0.5f, kPlazaDepth = 14;
    const float front = -kMuseumFloorDepth / 2 - 0.3f;  // the base's front face
    for (int i = 0; i < kSteps; ++i) {
        const float top = -kStepRise * static_cast<float>(i + 1);
        const float depth = i + 1 < kSteps ? kStepDepth : kPlazaDepth;
        const float nearEdge = front - kStepDepth * static_cast<float>(i);
        meshObject(scene, "Step" + std::to_string(i), &hall,
                   engine::Mesh::box({kMuseumFloorWidth + 0.6f, 0.8f, depth}), steps,
                   {0, top - 0.4f, nearEdge - depth / 2});
    }

    // Brass rails on posts along the back and the two sides; the front is open to the view.
    auto brass = lit({0.72f, 0.58f, 0.34f}, {0.08f, 0.06f, 0.03f});
    auto postMesh = engine::Mesh::cylinder(0.05f, kRailHeight, 8);
    const float halfW = kMuseumFloorWidth / 2 - 0.15f, halfD = kMuseumFloorDepth / 2 - 0.15f;
    struct Side {
        const char* name;
        Vec3 from, to;
    };
    const Side sides[] = {{"RailBack", {-halfW, 0, halfD}, {halfW, 0, halfD}},
                          {"RailLeft", {-halfW, 0, -halfD}, {-halfW, 0, halfD}},
                          {"RailRight", {halfW, 0, -halfD}, {halfW, 0, halfD}}};
    for (const Side& side : sides) {
        const Vec3 along = side.to - side.from;
        const float length = along.length();
        const bool alongX = std::fabs(along.x) > std::fabs(along.z);
        meshObject(
            scene, side.name, &hall,
            engine::Mesh::box(alongX ? Vec3{length, 0.06f, 0.08f} : Vec3{0.08f, 0.06f, length}),
            brass, (side.from + side.to) * 0.5f + Vec3{0, kRailHeight, 0});
        const int posts = static_cast<int>(length / 2) + 1;
        for (int i = 0; i < posts; ++i) {
            const Vec3 at = side.from + along * (static_cast<float>(i) / (posts - 1));
            meshObject(scene, std::string(side.name) + "Post" + std::to_string(i), &hall, postMesh,
                       brass, at + Vec3{0, kRailHeight / 2, 0});
        }
    }

    auto marble = lit({0.58f, 0.58f, 0.66f});
    auto inlay = glow("Unlit", {0.85f, 0.7f, 0.4f, 0.8f});
    inlay->blend = engine::BlendMode::Transparent;
    for (float side : {-1.0f, 1.0f}) {
        Object& dais =
            meshObject(scene, side < 0 ? "DaisLeft" : "DaisRight", &hall,
                       engine::Mesh::cylinder(kDaisRadius, kDaisHeight, 48), marble,
                       Vec3{side * kDaisCentreX, kDaisHeight / 2, kDaisCentreZ} - centre);
        meshObject(
            scene, "Inlay", &dais,
            ringMesh(kDaisRadius - 0.22f, kDaisRadius - 0.12f, 64, {1, 1, 1, 1}, {1, 1, 1, 1}),
            inlay, {0, kDaisHeight / 2 + 0.005f, 0});
    }

    // Two ridges, the far one paler through the night air.
    auto hillMaterial = std::make_shared<engine::Material>("Unlit");
    hillMaterial->cull = engine::CullMode::None;
    meshObject(scene, "HillsFar", nullptr,
               hillsMesh(kHillsRadius * 1.7f, 5, 16, -60, {0.075f, 0.085f, 0.18f, 1},
                         {0.03f, 0.035f, 0.08f, 1}, 211),
               hillMaterial);
    meshObject(scene, "HillsNear", nullptr,
               hillsMesh(kHillsRadius, 1, 5, -40, {0.035f, 0.04f, 0.085f, 1},
                         {0.01f, 0.012f, 0.03f, 1}, 97),
               hillMaterial);
}

// Lanterns drifting round the hall above the visitors' heads and out over the
// hills, slowly orbiting; the ones the camera cannot see are switched off. Glows
// of a fixed size on screen, so one passing close to a camera never looms; the
// orbits keep clear of the normal view's camera all the same.
void buildLanterns(engine::Scene& scene) {
    Object& group = scene.createObject("Lanterns");
    group.addComponent<SpinPlanet>().speed = 1.5f;
    auto mesh = engine::Mesh::points({{0, 0, 0}}, {}, 40);
    auto material = glow("Stars", {1.0f, 0.72f, 0.42f, 0.75f});
    auto& culling = group.addComponent<CullingCtrl>();
    constexpr int kLanterns = 28;
    for (int i = 0; i < kLanterns; ++i) {
        // Evenly round on a spiral; every other one over the hall, the rest far out.
        const float angle = static_cast<float>(i) * 2.39996f;
        const float spread = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);
        const float distance = i % 2 == 0 ? 3.5f + 3.0f * spread : 17.0f + 8.0f * spread;
        const float height = 3.6f + std::fmod(static_cast<float>(i) * 2.3f, 4.5f);
        Object& lantern =
            meshObject(scene, "Lantern" + std::to_string(i), &group, mesh, material,
                       {std::sin(angle) * distance, height, std::cos(angle) * distance});
        culling.targets.emplace_back(&lantern);
    }
}

// The real camera, driven by the rig, and the rig's views.
void buildCameras(engine::Scene& scene, CameraMgr& cameras) {
    Object& cameraObject = scene.createObject("Main Camera");
    cameraObject.transform().setPosition(kVcamMainPosition);
    cameraObject.transform().lookAt(kVcamMainLookAt);
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.isMain = true;
    camera.fieldOfView = kVcamMainFieldOfView;
    camera.farClip = 400;
    camera.clear = engine::CameraClear::Skybox;
    auto& brain = cameraObject.addComponent<engine::CameraBrain>();
    brain.blendTime = 1.2f;
    cameras.mainCam = &camera;
    // One camera draws the world and its world-space interface alike, so the two never
    // drift apart and taps on world labels hit what is drawn.
    cameras.mainUICam = &camera;

    Object& rig = scene.createObject("VirtualCameras");
    cameras.vcamMain = &virtualCamera(scene, rig, "vcamMain", kVcamMainPosition, kVcamMainLookAt,
                                      kVcamMainFieldOfView, true);
    cameras.vcamTop = &virtualCamera(scene, rig, "vcamTop", {0, 24, -4}, {0, 0, -0.5f}, 60, false);
    cameras.vcamExhibit = &virtualCamera(scene, rig, "vcamExhibit", {-2.6f, 2.3f, -5.2f},
                                         {-kDaisCentreX, 0.9f, kDaisCentreZ}, 50, false);
    cameras.vcamZodiac =
        &virtualCamera(scene, rig, "vcamZodiac", {0, 5.5f, -9},
                       kZodiacPlaces[0] * 0.5f + kZodiacPlaces[1] * 0.5f, 55, false);
    cameras.vcamStar =
        &virtualCamera(scene, rig, "vcamStar", {0, 1.0f, -7.5f}, {0, 10, 12}, 70, false);
}

// The close-up of the planet for its menu: it keeps station in front of and above
// the planet, looking down at a point under it, so the planet sits in the upper half
// of the screen, clear of the menu's panel below.
void buildPlanetZoomCamera(engine::Scene& scene, Object& planet, MuseumMgr& museum) {
    Object& rig = *scene.find("VirtualCameras");
    constexpr float kOffset = 11.5f;
    constexpr float kAimBelow = 2.1f;  // metres under the planet's centre
    Object& aim = scene.createObject("PlntZoomAim", &planet);
    aim.transform().setLocalPosition({0, -kAimBelow, 0});
    const Vec3 aimAt = kPlntPosition - Vec3{0, kAimBelow, 0};
    // Where FollowTarget settles: kOffset from the aim, half of it above.
    const float ahead = std::sqrt(kOffset * kOffset - kOffset * kOffset / 4);
    engine::VirtualCamera& zoom = virtualCamera(
        scene, rig, "PlntZoomCam", aimAt + Vec3{0, kOffset / 2, -ahead}, aimAt, 50, true);
    auto& follow = zoom.object().addComponent<FollowTarget>();
    follow.targetObj = &aim;
    follow.offset = kOffset;
    museum.plntZoomCam = &zoom.object().addComponent<PlntZoomCamCtrl>();
    zoom.object().setActive(false);
}

// The constellations after the first three go round the rest of the sky, out of the
// normal view at the start; the container's turn brings them past it.
Vec3 laterZodiacPlace(std::size_t index) {
    const float k = static_cast<float>(index - kZodiacPlaces.size());
    const float azimuth = (55 + std::fmod(k * 97, 250)) * engine::kDegToRad;
    const float elevation = (20 + std::fmod(k * 7, 18)) * engine::kDegToRad;
    constexpr float kDistance = 46;
    return Vec3{std::sin(azimuth) * std::cos(elevation), std::sin(elevation),
                std::cos(azimuth) * std::cos(elevation)} *
           kDistance;
}

// The sky's field over the hall, the constellations at their places in it and the
// dome the tutorial switches on at its end.
void placeSky(engine::Scene& scene, SkyMgr& sky) {
    sky.FieldIsRotating = true;
    if (Object* field = sky.Field.get()) field->transform().setPosition({0, 0, 0});
    for (std::size_t i = 0; i < sky.zodiacList.size(); ++i) {
        ZodiacObjCtrl* zodiac = sky.zodiacList[i].get();
        if (!zodiac) continue;
        const Vec3 place = i < kZodiacPlaces.size() ? kZodiacPlaces[i] : laterZodiacPlace(i);
        engine::Transform& t = zodiac->transform();
        t.setPosition(place);
        // Facing away from the viewer: a picture facing -z then faces the normal view.
        t.lookAt(place + (place - kVcamMainPosition));
    }
    if (Object* dome = sky.Skysample_dome.get()) {
        meshObject(scene, "DomeLines", dome, domeLinesMesh(12, 6, 16, {0.35f, 0.55f, 1.0f, 0.28f}),
                   glow("Unlit", Color::white()));
    }
}

}  // namespace

void buildMainSky(engine::Scene& scene) {
    auto material = std::make_shared<engine::Material>("Sky");
    material->name = "night sky";
    material->setColor("_TopColor", {0.008f, 0.012f, 0.055f});
    material->setColor("_HorizonColor", {0.11f, 0.12f, 0.32f});
    material->setColor("_GroundColor", {0.015f, 0.02f, 0.045f});
    for (int layer = 1; layer <= kFirstStarLayers; ++layer) {
        material->enableKeyword("STAR_LAYER_" + std::to_string(layer));
    }
    scene.createObject("Sky").addComponent<engine::Skybox>(material);
}

void buildMainWorld(engine::Scene& scene, engine::Object& managers) {
    auto& cameras = managerOn<CameraMgr>(managers, "CameraMgr");
    auto& sky = managerOn<SkyMgr>(managers, "SkyMgr");
    auto& museum = managerOn<MuseumMgr>(managers, "MuseumMgr");
    auto& exhibits = managerOn<ExhibitMgr>(managers, "ExhibitMgr");

    Object& planet = buildPlanet(scene, museum);
    buildCameras(scene, cameras);
    buildPlanetZoomCamera(scene, planet, museum);
    buildHall(scene);
    buildLanterns(scene);
    placeSky(scene, sky);
    // The exhibits belong on the left dais; the pool keeps its copies there, put away.
    if (SceneObjectPool* pool = exhibits.exhibitPool.get()) {
        pool->transform().setPosition({-kDaisCentreX, kDaisHeight, kDaisCentreZ});
    }
}

}  // namespace lumenhall
