/*
 * Builds in code the visitors that walk the museum, the popup holder that goes with them, the
 * floor they walk on and the two pools that hand them out. buildVisitors is the entry: it lays the
 * floor, then fills each pool with templates and points the VisitorMgr at both pools. A template
 * is a name and a function that dresses an empty object, so the figure is described once and built
 * again for each copy. Meshes, clips and materials are made before that function runs and are
 * shared through shared pointers. The clips find the body parts by object path, so the names given
 * in buildModel and the track paths in Parts must change together.
 */
#include "game/scenes/VisitorTemplates.h"

#include <memory>
#include <string>
#include <tuple>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/render/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGroup.h"
#include "game/museum/VisitorMgr.h"
#include "game/museum/VisitorObjCtrl.h"
#include "game/museum/VisitorObjPool.h"
#include "game/museum/VisitorPopupObjCtrl.h"
#include "game/museum/VisitorPopupObjPool.h"
#include "game/scenes/MainSceneSettings.h"
#include "game/scenes/UiLook.h"
#include "game/ui/BurstFx.h"

namespace lumenhall {
namespace {

using engine::AnimatedProperty;
using engine::Color;
using engine::Object;
using engine::Vec3;

// The figure, metres from its feet: legs hang from the hips, the body is a capsule
// (a cylinder between two half-buried spheres), the head sits on top.
constexpr float kHipHeight = 0.34f, kHipSpread = 0.09f;
// As tall as kHipHeight, so a leg hanging from the hip ends at height 0, the visitor's feet.
constexpr Vec3 kLegSize{0.1f, 0.34f, 0.1f};
// The core spans 0.42 to 0.82 and the caps add a radius at each end, so the body runs from 0.22 to
// 1.02 and hides the tops of the legs.
constexpr float kBodyRadius = 0.2f, kBodyCore = 0.4f, kBodyCentre = 0.62f;
constexpr float kHeadRadius = 0.16f, kHeadCentre = 1.2f;
constexpr float kEyeRadius = 0.025f, kEyeSpread = 0.055f;
// Centred at half its height, so the box stands on the floor and reaches 2.2. That clears the
// tallest figure: the rare one's halo ends near 1.66, or about 1.86 under the largest height
// scale, 1.12.
constexpr Vec3 kColliderCentre{0, 1.1f, 0}, kColliderSize{0.7f, 2.2f, 0.7f};
// Arms hang from the shoulders, just outside the body, and swing against the legs.
constexpr float kShoulderHeight = kBodyCentre + kBodyCore / 2 - 0.02f;
// The body's radius plus the arm's, so the inner side of an arm just touches the body.
constexpr float kShoulderSpread = kBodyRadius + 0.045f;
constexpr float kArmRadius = 0.045f, kArmLength = 0.44f;
// Slightly larger than the head, or the hair would vanish inside it; buildModel shifts it up and
// back to free the face.
constexpr float kHairRadius = kHeadRadius * 1.04f;

// A stroll, and a turn quick enough that a visitor never walks sideways for long.
constexpr float kWalkSpeed = 1.2f;
constexpr float kTurnSpeed = 360;
constexpr float kWalkAcceleration = 4;

constexpr Color kEyes{0.06f, 0.06f, 0.09f};
// Base colour of both the hat and the halo; they differ in their emission, which is much stronger
// on the halo.
constexpr Color kHatGold{0.95f, 0.76f, 0.30f};
constexpr Color kHatGlow{0.35f, 0.25f, 0.05f};

// A visitor's outfit and build: tall and slim, short and round, and between.
struct Look {
    const char* name;
    Color coat;
    Color skin;
    Color trousers;
    Color hair;
    // Goes on the model, not on the visitor's root, so the collider and the heart's canvas keep
    // one size for every look.
    Vec3 build;  // scale of the whole figure: width, height, depth
};
// Each row becomes one template, in this order, and each template carries both a common and a rare
// model.
constexpr Look kLooks[] = {
    {"VisitorTeal",
     {0.20f, 0.62f, 0.66f},
     {0.96f, 0.82f, 0.68f},
     {0.16f, 0.17f, 0.24f},
     {0.30f, 0.20f, 0.12f},
     {1.0f, 1.06f, 1.0f}},
    {"VisitorCoral",
     {0.93f, 0.45f, 0.38f},
     {0.72f, 0.52f, 0.38f},
     {0.85f, 0.80f, 0.70f},
     {0.08f, 0.06f, 0.05f},
     {0.92f, 0.94f, 0.92f}},
    {"VisitorViolet",
     {0.55f, 0.42f, 0.85f},
     {0.88f, 0.70f, 0.56f},
     {0.22f, 0.26f, 0.45f},
     {0.85f, 0.70f, 0.35f},
     {1.12f, 0.98f, 1.1f}},
    {"VisitorAmber",
     {0.95f, 0.72f, 0.28f},
     {0.60f, 0.42f, 0.30f},
     {0.30f, 0.22f, 0.18f},
     {0.12f, 0.09f, 0.08f},
     {0.98f, 1.12f, 0.98f}},
};

// Makes a new material on each call, so call it once per look or part set and share the result;
// black emission means no glow.
std::shared_ptr<engine::Material> lit(Color color, Color glow = Color::black()) {
    auto material = std::make_shared<engine::Material>("Lit", color);
    material->setEmissionColor(glow);
    return material;
}

// Meshes and clips made once and shared by every copy of every template: copies draw and
// move alike and are never edited. The round parts have coarser levels, for the many
// visitors that show a few pixels tall across the hall.
struct Parts {
    std::shared_ptr<engine::Mesh> leg = engine::Mesh::box(kLegSize);
    std::shared_ptr<engine::Mesh> bodyCore =
        engine::Mesh::cylinderWithLevels(kBodyRadius, kBodyCore, 24);
    // Serves both ends of the body: a whole sphere whose inner half is buried in the core.
    std::shared_ptr<engine::Mesh> bodyCap = engine::Mesh::sphereWithLevels(kBodyRadius, 24, 12);
    std::shared_ptr<engine::Mesh> head = engine::Mesh::sphereWithLevels(kHeadRadius, 24, 12);
    std::shared_ptr<engine::Mesh> eye = engine::Mesh::sphereWithLevels(kEyeRadius, 8, 6);
    std::shared_ptr<engine::Mesh> hatBrim = engine::Mesh::cylinderWithLevels(0.19f, 0.03f, 24);
    std::shared_ptr<engine::Mesh> hatCrown = engine::Mesh::cylinderWithLevels(0.11f, 0.18f, 24);
    std::shared_ptr<engine::Mesh> arm =
        engine::Mesh::cylinderWithLevels(kArmRadius, kArmLength, 10);
    std::shared_ptr<engine::Mesh> hand = engine::Mesh::sphereWithLevels(kArmRadius * 1.25f, 10, 6);
    std::shared_ptr<engine::Mesh> hair = engine::Mesh::sphereWithLevels(kHairRadius, 20, 10);
    // A thin solid disc, 0.02 thick, not an open ring.
    std::shared_ptr<engine::Mesh> halo = engine::Mesh::cylinderWithLevels(0.26f, 0.02f, 28);
    std::shared_ptr<engine::Material> eyes = lit(kEyes);
    std::shared_ptr<engine::Material> hat = lit(kHatGold, kHatGlow);
    std::shared_ptr<engine::Material> haloLight = lit(kHatGold, {0.9f, 0.7f, 0.25f});
    std::shared_ptr<engine::AnimationClip> idle = idleClip();
    std::shared_ptr<engine::AnimationClip> walk = walkClip();

    // A slow breath: the figure rises and settles by a centimetre and a half.
    static std::shared_ptr<engine::AnimationClip> idleClip() {
        // The first and last keys of each track are equal, so the clip repeats without a jump.
        // Paths start at the child of the object that holds the Animator, hence "Figure" and not
        // the model's own name.
        auto clip = std::make_shared<engine::AnimationClip>("Idle", 2.4f, true);
        clip->track("Figure", AnimatedProperty::LocalPosition,
                    {{0, engine::key3({0, 0, 0})},
                     {1.2f, engine::key3({0, 0.015f, 0})},
                     {2.4f, engine::key3({0, 0, 0})}});
        // Standing: the arms rest a little forward, the head looks about.
        for (const char* shoulder : {"Figure/Body/ShoulderL", "Figure/Body/ShoulderR"}) {
            clip->track(shoulder, AnimatedProperty::LocalEulerAngles,
                        {{0, engine::key3({-6, 0, 0})}, {2.4f, engine::key3({-6, 0, 0})}});
        }
        // The eyes, hair and hat are children of the head, so they turn with it.
        clip->track("Figure/Body/Head", AnimatedProperty::LocalEulerAngles,
                    {{0, engine::key3({0, -12, 0})},
                     {1.2f, engine::key3({4, 12, 0})},
                     {2.4f, engine::key3({0, -12, 0})}});
        return clip;
    }
    // One stride each way: the legs swing from the hips, the figure bobs at each step
    // and sways a little from side to side.
    static std::shared_ptr<engine::AnimationClip> walkClip() {
        // Stride time and swing are matched to kWalkSpeed: in half a clip the visitor covers 1.2 *
        // 0.3 = 0.36 m, and a 0.34 m leg swinging from 28 to -28 degrees carries its foot about
        // 0.32 m. Change one alone and the feet visibly slide.
        constexpr float kStride = 0.6f, kSwing = 28, kBob = 0.035f, kSway = 3;
        auto clip = std::make_shared<engine::AnimationClip>("Walk", kStride, true);
        // The sign sets which way the limb starts and its size scales the swing: 1 starts at 28
        // degrees, -0.8 at -22.4. The limb is at the opposite end halfway and back at the start
        // when the clip ends.
        auto swing = [&](float sign) {
            return std::vector<engine::AnimationKey>{
                {0, engine::key3({sign * kSwing, 0, 0})},
                {kStride / 2, engine::key3({-sign * kSwing, 0, 0})},
                {kStride, engine::key3({sign * kSwing, 0, 0})}};
        };
        clip->track("Figure/HipL", AnimatedProperty::LocalEulerAngles, swing(1));
        clip->track("Figure/HipR", AnimatedProperty::LocalEulerAngles, swing(-1));
        // Each arm starts against the leg on its own side, at four fifths of the leg's swing.
        clip->track("Figure/Body/ShoulderL", AnimatedProperty::LocalEulerAngles, swing(-0.8f));
        clip->track("Figure/Body/ShoulderR", AnimatedProperty::LocalEulerAngles, swing(0.8f));
        // Two equal keys hold the head straight ahead for the whole walk, where Idle turns it from
        // side to side.
        clip->track("Figure/Body/Head", AnimatedProperty::LocalEulerAngles,
                    {{0, engine::key3({0, 0, 0})}, {kStride, engine::key3({0, 0, 0})}});
        // Two rises per clip, one for each step: lowest at 0 and 0.3 s, when the legs are furthest
        // apart, and highest at 0.15 and 0.45 s, when they pass each other.
        clip->track("Figure", AnimatedProperty::LocalPosition,
                    {{0, engine::key3({0, 0, 0})},
                     {kStride / 4, engine::key3({0, kBob, 0})},
                     {kStride / 2, engine::key3({0, 0, 0})},
                     {kStride * 3 / 4, engine::key3({0, kBob, 0})},
                     {kStride, engine::key3({0, 0, 0})}});
        // Tilts the body with its head and arms; the hips hang from the figure instead, so the
        // legs stay out of the sway.
        clip->track("Figure/Body", AnimatedProperty::LocalEulerAngles,
                    {{0, engine::key3({0, 0, kSway})},
                     {kStride / 2, engine::key3({0, 0, -kSway})},
                     {kStride, engine::key3({0, 0, kSway})}});
        return clip;
    }
};

// The position is that of the mesh's centre, relative to the parent. The new object is returned so
// that more parts can hang from it, as the hair and eyes do from the head.
Object& part(Object& parent, const char* name, const std::shared_ptr<engine::Mesh>& mesh,
             const std::shared_ptr<engine::Material>& material, Vec3 at) {
    Object& o = parent.scene().createObject(name, &parent);
    o.transform().setLocalPosition(at);
    o.addComponent<engine::MeshRenderer>(mesh, material);
    return o;
}

// One model of a visitor under `visitor`: the figure and its animation player.
struct Outfit {
    std::shared_ptr<engine::Material> coat, skin, trousers, hair;
    Vec3 build;
};

// Joints are empty objects placed at the pivot, with the mesh hung below, so turning a joint
// swings the limb from its end. The common and rare models share the same object names, which lets
// one pair of clips drive both.
engine::Animator& buildModel(Object& visitor, const char* name, const Parts& parts,
                             const Outfit& outfit, bool rare) {
    engine::Scene& scene = visitor.scene();
    const auto& coat = outfit.coat;
    const auto& skin = outfit.skin;
    Object& model = scene.createObject(name, &visitor);
    // The scale sits above the figure, whose position the clips overwrite, so bobbing grows with
    // the build and the feet stay at the origin.
    model.transform().setLocalScale(outfit.build);
    Object& figure = scene.createObject("Figure", &model);
    for (float side : {-1.0f, 1.0f}) {
        Object& hip = scene.createObject(side < 0 ? "HipL" : "HipR", &figure);
        hip.transform().setLocalPosition({side * kHipSpread, kHipHeight, 0});
        part(hip, "Leg", parts.leg, outfit.trousers, {0, -kLegSize.y / 2, 0});
    }
    Object& body = scene.createObject("Body", &figure);
    body.transform().setLocalPosition({0, kBodyCentre, 0});
    part(body, "Core", parts.bodyCore, coat, {0, 0, 0});
    part(body, "Lower", parts.bodyCap, coat, {0, -kBodyCore / 2, 0});
    part(body, "Upper", parts.bodyCap, coat, {0, kBodyCore / 2, 0});
    for (float side : {-1.0f, 1.0f}) {
        Object& shoulder = scene.createObject(side < 0 ? "ShoulderL" : "ShoulderR", &body);
        // Heights under the body count from its centre: the shoulder is at 0.80 from the feet, so
        // 0.80 - 0.62 = 0.18 here.
        shoulder.transform().setLocalPosition(
            {side * kShoulderSpread, kShoulderHeight - kBodyCentre, 0});
        part(shoulder, "Arm", parts.arm, coat, {0, -kArmLength / 2, 0});
        part(shoulder, "Hand", parts.hand, skin, {0, -kArmLength - 0.02f, 0});
    }
    Object& head = part(body, "Head", parts.head, skin, {0, kHeadCentre - kBodyCentre, 0});
    // Hair over the crown and the back of the head, the face left clear.
    part(head, "Hair", parts.hair, outfit.hair, {0, 0.035f, -0.025f});
    // Eyes on the front (+z), so a visitor is seen to face where it walks.
    for (float side : {-1.0f, 1.0f}) {
        // At 0.88 of the head's radius an eye is partly sunk in the head and still stands out.
        // Here the skin lies about 0.147 forward and the hair about 0.132, so the hair does not
        // cover it.
        part(head, side < 0 ? "EyeL" : "EyeR", parts.eye, parts.eyes,
             {side * kEyeSpread, 0.03f, kHeadRadius * 0.88f});
    }
    if (rare) {
        // The rare visitor: a gold top hat and a glowing halo over it.
        part(head, "HatBrim", parts.hatBrim, parts.hat, {0, kHeadRadius * 0.8f, 0});
        // Measured from the head's centre, the crown spans about 0.138 to 0.318, its foot sunk
        // into the brim, which ends at 0.143. The halo at 0.448 floats clear above it.
        part(head, "HatCrown", parts.hatCrown, parts.hat, {0, kHeadRadius * 0.8f + 0.1f, 0});
        part(head, "Halo", parts.halo, parts.haloLight, {0, kHeadRadius * 0.8f + 0.32f, 0});
    }
    // Sits on the model, so each of the two models plays its own animation and the track paths
    // resolve from here.
    auto& animator = model.addComponent<engine::Animator>();
    animator.addState({"Idle", parts.idle, 1, ""});
    animator.addState({"Walk", parts.walk, 1, ""});
    model.setActive(!rare);  // EnterMuseum shows the chosen one
    return animator;
}

// The pop of a tapped heart: a ring of light and a soft glow that swell and fade.
BurstFx& heartBurst(Object& holder) {
    Object& burst = holder.scene().createObject("HeartBurst", &holder);
    burst.addComponent<engine::RectTransform>(engine::Vec2{1, 1});
    auto& group = burst.addComponent<engine::UiGroup>();
    // The burst is decoration, so it must not catch touches meant for what lies beneath.
    group.blocksRaycasts = false;
    // The glow is created first so that the ring is drawn over it.
    for (auto [name, kit, tint] :
         {std::tuple{"Glow", uilook::Kit::Glow, Color{1.0f, 0.55f, 0.65f, 0.8f}},
          std::tuple{"Ring", uilook::Kit::Ring, Color{1.0f, 0.85f, 0.9f, 1}}}) {
        Object& o = holder.scene().createObject(name, &burst);
        o.addComponent<engine::RectTransform>().stretch();
        engine::Image& image = uilook::kitImage(o, kit, false);
        image.color = tint;
    }
    auto& fx = burst.addComponent<BurstFx>();
    // One group holds both images, so a single alpha fades them together.
    fx.group = &group;
    burst.setActive(false);
    return fx;
}

// The materials are made here, once per look, and not inside the function, so copies of a visitor
// do not each make their own. The function captures by value: it holds its own shared pointers to
// the parts and materials and does not touch the look after this call returns.
engine::Prefab visitorTemplate(const Look& look, const std::shared_ptr<Parts>& parts) {
    const Outfit outfit{lit(look.coat), lit(look.skin), lit(look.trousers), lit(look.hair),
                        look.build};
    // The rare one's coat glows faintly, as if lit by its halo.
    const Outfit rareOutfit{lit(look.coat, {0.25f, 0.18f, 0.05f}), outfit.skin, outfit.trousers,
                            outfit.hair, look.build};
    return {look.name, [=](Object& visitor) {
                auto& agent = visitor.addComponent<engine::NavAgent>();
                agent.speed = kWalkSpeed;
                agent.angularSpeed = kTurnSpeed;
                agent.acceleration = kWalkAcceleration;
                auto& collider = visitor.addComponent<engine::Collider>(kColliderSize);
                collider.center = kColliderCentre;
                auto& ctrl = visitor.addComponent<VisitorObjCtrl>();
                // Index 0 is the common model and index 1 the rare one; both are built for each
                // visitor, and the rare one starts hidden.
                ctrl.visitorAnims = {&buildModel(visitor, "Model0", *parts, outfit, false),
                                     &buildModel(visitor, "Model1", *parts, rareOutfit, true)};

                // A child of the visitor and not of a model, so it stays visible whichever model
                // is shown and neither bobs nor stretches with the figure.
                Object& holder = visitor.scene().createObject("CanvasContainer", &visitor);
                holder.transform().setLocalPosition({0, kVisitorHeartHeight, 0});
                // The canvas is one unit square, so this scale is also its size in the visitor's
                // space.
                holder.transform().setLocalScale(Vec3::one() * kVisitorHeartScale);
                auto& canvas = holder.addComponent<engine::Canvas>(engine::CanvasMode::WorldSpace);
                canvas.rectTransform().setSizeDelta({1, 1});
                ctrl.canvasContainer = &canvas.rectTransform();
                ctrl.heartBurst = &heartBurst(holder);
            }};
}

}  // namespace

std::vector<engine::Prefab> visitorTemplates() {
    // One set for all the looks; the templates keep it alive after this function returns.
    const auto parts = std::make_shared<Parts>();
    std::vector<engine::Prefab> templates;
    for (const Look& look : kLooks) templates.push_back(visitorTemplate(look, parts));
    return templates;
}

// Makes just the controller and an empty world-space canvas, two units wide and one high, for it
// to show things in.
engine::Prefab visitorPopupTemplate() {
    return {"VisitorPopup", [](Object& holder) {
                auto& ctrl = holder.addComponent<VisitorPopupObjCtrl>();
                Object& container = holder.scene().createObject("DispContainer", &holder);
                auto& canvas =
                    container.addComponent<engine::Canvas>(engine::CanvasMode::WorldSpace);
                canvas.rectTransform().setSizeDelta({2, 1});
                ctrl.dispContainer = &container;
            }};
}

// The floor is a set of rectangles that share edges; whatever no rectangle covers cannot be walked
// on. The cuts must stay in order, x0 to x5 and z0 to z3, so the pedestal's keep-out has to be
// smaller than 4.8, or a rectangle would turn inside out.
engine::NavSurface& buildVisitorFloor(engine::Scene& scene) {
    Object& floorObject = scene.createObject("VisitorFloor");
    auto& floor = floorObject.addComponent<engine::NavSurface>();
    floor.height = kMuseumFloorY;
    // Columns across the hall, cut where the daises and the pedestal stand. The daises'
    // zones are the ones visitors never aim for (VisitorStateWalk::keepOutOfZones).
    const float x0 = kMuseumFloorMinX + kVisitorWallClearance;
    const float x5 = kMuseumFloorMaxX - kVisitorWallClearance;
    const float z0 = kMuseumFloorMinZ + kVisitorWallClearance;
    const float z3 = kMuseumFloorMaxZ - kVisitorWallClearance;
    // The zones left out lie beyond 4.8 on either side, between z -2 and 1. For example, (6, 0) is
    // off the floor, while (3, 0) is on it if the pedestal's keep-out is below 3.
    constexpr float kZoneNearX = 4.8f, kZoneBackZ = 1, kZoneFrontZ = -2;
    const float x1 = -kZoneNearX, x4 = kZoneNearX;
    const float x2 = -kVisitorPedestalKeepOut, x3 = kVisitorPedestalKeepOut;
    // The outer columns, each split into a strip on either side of its zone.
    for (auto [from, to] : {std::pair{x0, x1}, std::pair{x4, x5}}) {
        floor.addRect({from, z0}, {to, kZoneFrontZ});
        floor.addRect({from, kZoneBackZ}, {to, z3});
    }
    // The columns between the zones and the pedestal run the full depth and link the strips.
    floor.addRect({x1, z0}, {x2, z3});
    floor.addRect({x3, z0}, {x4, z3});
    // The middle column is cut around the pedestal, leaving a strip before and behind it.
    floor.addRect({x2, z0}, {x3, -kVisitorPedestalKeepOut});
    floor.addRect({x2, kVisitorPedestalKeepOut}, {x3, z3});
    return floor;
}

void buildVisitors(engine::Scene& scene, VisitorMgr& visitors) {
    const MainSceneSettings& tuning = kMainSceneSettings;
    buildVisitorFloor(scene);
    auto& visitorPool = scene.createObject("VisitorPool").addComponent<VisitorObjPool>();
    // Templates and counts are set after the component is added, so a pool must not read them
    // while it is being constructed.
    visitorPool.templates = visitorTemplates();
    visitorPool.preparingCount = tuning.visitorPreparingCount;
    // The manager gets a plain pointer; the pool belongs to its object in the scene.
    visitors.visitorPool = &visitorPool;
    auto& popupPool = scene.createObject("VisitorPopupPool").addComponent<VisitorPopupObjPool>();
    popupPool.templates = {visitorPopupTemplate()};
    popupPool.preparingCount = tuning.visitorPopupPreparingCount;
    visitors.popupPool = &popupPool;
}

}  // namespace lumenhall
