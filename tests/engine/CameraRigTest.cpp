/*
 * Tests how a virtual camera takes over the real one, how screen and world points convert, how
 * colliders answer rays, and when a culling group reports. The rig tests share one real camera
 * with a brain on it, add virtual cameras and step the runtime in fixed slices, so each expected
 * position follows from a count of steps. The ray tests run one body over a table of cases, and
 * the culling test collects events from a callback. Results that the runtime works out per frame
 * need a step between the change and the check.
 */
#include <gtest/gtest.h>

#include "SceneTestBed.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Collider.h"
#include "engine/render/CullingGroup.h"
#include "engine/render/VirtualCamera.h"

namespace {

using namespace engine;
using namespace enginetest;

struct CameraRigTest : SceneTestBed {
    Object* cam = nullptr;
    CameraBrain* brain = nullptr;

    // The base SetUp has to run first, since make() needs the scene it prepares. The camera
    // component goes on before the brain, which drives it.
    void SetUp() override {
        SceneTestBed::SetUp();
        cam = &make("MainCamera");
        cam->addComponent<Camera>();
        brain = &cam->addComponent<CameraBrain>();
    }

    // The active flag is set before the component is added, so a camera made with false stays out
    // of the contest until a test switches it on.
    VirtualCamera& vcam(const char* name, Vec3 at, float fov, bool active) {
        Object& o = make(name);
        o.transform().setPosition(at);
        o.setActive(active);
        auto& v = o.addComponent<VirtualCamera>();
        v.fieldOfView = fov;
        return v;
    }

    // Steps of 0.05 s, so the default 0.5 s blend takes exactly ten.
    void advance(int steps) {
        for (int i = 0; i < steps; ++i) rt.step(0.05f);
    }
    float camX() const { return cam->transform().position().x; }
};

// Counts blend time in steps. The step that notices a switch shows progress zero, so the position
// is still 0 there. Two more steps make 0.1 s of 0.5, where a linear move would stand at 2 and the
// eased one is still short of it.
TEST_F(CameraRigTest, TheNewestActivatedCameraDrivesTheRealOneWithAnEasedBlend) {
    VirtualCamera& a = vcam("vcamMain", {0, 0, 0}, 60, true);
    VirtualCamera& b = vcam("vcamTop", {10, 0, 0}, 40, false);
    advance(1);
    EXPECT_EQ(brain->activeVirtualCamera(), &a);
    EXPECT_FLOAT_EQ(camX(), 0);  // the first pick is a cut
    EXPECT_FALSE(brain->isBlending());

    b.object().setActive(true);  // a stays active: the newest one wins
    advance(1);                  // the switch frame: still where it was
    EXPECT_EQ(brain->activeVirtualCamera(), &b);
    EXPECT_TRUE(brain->isBlending());
    EXPECT_FLOAT_EQ(camX(), 0);
    advance(2);  // 0.1 s of 0.5: ease-in keeps it behind a linear move
    EXPECT_GT(camX(), 0);
    EXPECT_LT(camX(), 2);
    advance(3);  // halfway
    // Five steps after the switch frame are 0.25 s of 0.5. The ease is even about its middle, so
    // position and field of view are both halfway: 5 between 0 and 10, and 50 between 60 and 40.
    EXPECT_NEAR(camX(), 5, 1e-3f);
    EXPECT_NEAR(cam->getComponent<Camera>()->fieldOfView, 50, 1e-3f);
    EXPECT_TRUE(brain->isBlending());
    advance(5);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_FLOAT_EQ(camX(), 10);
    EXPECT_FLOAT_EQ(cam->getComponent<Camera>()->fieldOfView, 40);

    b.object().setActive(false);  // back to the newest one still live
    advance(1);
    EXPECT_EQ(brain->activeVirtualCamera(), &a);
    EXPECT_TRUE(brain->isBlending());
    // Ten steps on top of the switch frame, because that frame itself adds no progress to the
    // blend.
    advance(10);
    EXPECT_FLOAT_EQ(camX(), 0);
}

TEST_F(CameraRigTest, ReactivatingAnOlderCameraMakesItTheNewestAndTheBlendTimeIsSettable) {
    VirtualCamera& a = vcam("a", {0, 0, 0}, 60, true);
    vcam("b", {10, 0, 0}, 60, true);
    advance(1);
    EXPECT_FLOAT_EQ(camX(), 10);
    // 0.2 s is four steps of 0.05, which is why advance(4) after the switch frame ends the blend.
    // With the default 0.5 s it would still be running there.
    brain->blendTime = 0.2f;
    // Off and on with no step between: the activation itself has to count, as the brain gets no
    // frame in which it could see the camera gone.
    a.object().setActive(false);
    a.object().setActive(true);
    advance(1);
    EXPECT_EQ(brain->activeVirtualCamera(), &a);
    advance(4);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_FLOAT_EQ(camX(), 0);
}

TEST_F(CameraRigTest, ScreenPointsAndRaysRoundTrip) {
    Camera& c = *cam->getComponent<Camera>();
    cam->transform().setPosition({1, 2, -10});
    cam->transform().setEulerAngles({10, 20, 0});
    advance(1);
    // Computed after the step from the transform as it then stands. A point 7 straight ahead must
    // land in the middle of the 540 x 960 screen, with z giving its depth along the view.
    Vec3 ahead = cam->transform().position() + cam->transform().forward() * 7;
    Vec3 s = c.worldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 270, 1e-2f);
    EXPECT_NEAR(s.y, 480, 1e-2f);
    EXPECT_NEAR(s.z, 7, 1e-4f);
    // Up and right in the world are up and right on screen.
    Vec3 up = c.worldToScreenPoint(ahead + cam->transform().up());
    Vec3 right = c.worldToScreenPoint(ahead + cam->transform().right());
    EXPECT_GT(up.y, s.y);
    EXPECT_GT(right.x, s.x);
    // Two opposite corners and one point off the centre, so a swapped axis or a wrong aspect ratio
    // can't cancel out as it would in the middle.
    for (Vec2 p : {Vec2{0, 0}, Vec2{540, 960}, Vec2{100, 700}}) {
        Vec3 world = c.screenToWorldPoint({p.x, p.y, 12});
        Vec3 back = c.worldToScreenPoint(world);
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
        EXPECT_NEAR(back.z, 12, 1e-3f);
        Ray ray = c.screenPointToRay(p);
        // Measured from the ray's own origin, so the check holds wherever along the line of sight
        // the ray starts. It fails if the direction is not of unit length or misses the point.
        Vec3 onRay = ray.at(distance(ray.origin, world));
        EXPECT_NEAR(distance(onRay, world), 0, 1e-3f);
    }
}

struct RayCase {
    const char* name;
    ColliderShape shape;
    Vec3 position, euler, scale;
    Vec3 origin, direction;
    // When false, the distance below is not looked at and the cases put 0 there.
    bool hits;
    float distance;
};

// Takes the parameter through WithParamInterface alone, since the scene bed already brings the
// test base class.
class ColliderRay : public SceneTestBed, public ::testing::WithParamInterface<RayCase> {};

TEST_P(ColliderRay, RaysHitShapesAsTheirTransformPlacesThem) {
    const RayCase& c = GetParam();
    Object& o = make("target");
    o.transform().setPosition(c.position);
    o.transform().setEulerAngles(c.euler);
    o.transform().setLocalScale(c.scale);
    auto& col = o.addComponent<Collider>();
    col.shape = c.shape;
    col.radius = 0.5f;
    col.size = {1, 1, 1};
    // The direction is normalized so that the distance comes back in world units, whatever length
    // a case wrote down.
    auto d = col.raycast({c.origin, c.direction.normalized()});
    // Has to be an ASSERT: it stops the test before an empty result is dereferenced below.
    ASSERT_EQ(d.has_value(), c.hits);
    if (c.hits) {
        EXPECT_NEAR(*d, c.distance, 1e-4f);
    }
}

// With radius 0.5, SphereAhead is hit at 5 - 0.5 = 4.5. SphereScaled is stretched along x alone,
// yet is hit at 5 - 0.5 * 4 = 3, so the largest scale sets the radius in all directions. BoxAhead
// has half a side of 1 and is hit at 4, while BoxBeside spans x from 1.5 to 2.5 and is missed. The
// last argument names the tests, so the names must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColliderRay,
    ::testing::Values(
        RayCase{"SphereAhead",
                ColliderShape::Sphere,
                {0, 0, 5},
                {},
                {1, 1, 1},
                {},
                {0, 0, 1},
                true,
                4.5f},
        RayCase{"SphereScaled",
                ColliderShape::Sphere,
                {0, 0, 5},
                {},
                {4, 1, 1},
                {},
                {0, 0, 1},
                true,
                3},
        RayCase{"SphereMissed",
                ColliderShape::Sphere,
                {0, 2, 5},
                {},
                {1, 1, 1},
                {},
                {0, 0, 1},
                false,
                0},
        RayCase{"SphereBehind",
                ColliderShape::Sphere,
                {0, 0, -5},
                {},
                {1, 1, 1},
                {},
                {0, 0, 1},
                false,
                0},
        RayCase{"BoxAhead", ColliderShape::Box, {0, 0, 5}, {}, {2, 2, 2}, {}, {0, 0, 1}, true, 4},
        // Turned 45 degrees: the corner edge faces the ray, sqrt(0.5) from the centre.
        RayCase{"BoxTurned",
                ColliderShape::Box,
                {0, 0, 5},
                {0, 45, 0},
                {1, 1, 1},
                {},
                {0, 0, 1},
                true,
                5 - 0.70710678f},
        RayCase{
            "BoxBeside", ColliderShape::Box, {2, 0, 5}, {}, {1, 1, 1}, {}, {0, 0, 1}, false, 0}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace

namespace {

using namespace engine;
using namespace enginetest;

TEST_F(SceneTestBed, ACullingGroupReportsOnlyChangesOfVisibilityAndDistanceBand) {
    Object& camObj = make("cam");
    Camera& cam = camObj.addComponent<Camera>();
    CullingGroup group(rt);
    group.targetCamera = &cam;
    group.distanceReference = &camObj;
    // A band is the index of the first distance not yet passed: 10 - 1.5 = 8.5 lies between 5 and
    // 10, so band 2. Past the last entry it equals the number of distances, here 5.
    group.boundingDistances = {1, 5, 10, 30, 100};
    group.spheres = {
        {{0, 0, 10}, 1.5f}, {{0, 0, -10}, 1.5f}, {{100, 0, 10}, 1.5f}, {{0, 0, 300}, 1.5f}};
    std::vector<CullingGroupEvent> events;
    group.onStateChanged = [&](const CullingGroupEvent& e) { events.push_back(e); };
    frames();
    // The first pass reports all four spheres, the unseen ones too, since none had a state before.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_TRUE(events[0].isVisible);
    EXPECT_EQ(events[0].currentDistance, 2);  // 8.5 from the surface
    EXPECT_FALSE(events[1].isVisible);        // behind
    EXPECT_FALSE(events[2].isVisible);        // far to the side
    EXPECT_TRUE(events[3].isVisible);
    EXPECT_EQ(events[3].currentDistance, 5);  // beyond the last distance

    events.clear();
    frames();
    EXPECT_TRUE(events.empty());
    camObj.transform().setEulerAngles({0, 180, 0});  // turn round
    frames();
    // Turning in place changes no distance, so just visibility counts: sphere 0 goes out of view,
    // 1 comes in, 3 goes out. Sphere 2 is off to the side both ways and stays silent.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].index, 0);
    EXPECT_FALSE(events[0].isVisible);
    EXPECT_TRUE(events[0].wasVisible);
    EXPECT_EQ(events[1].index, 1);
    EXPECT_TRUE(events[1].isVisible);
    EXPECT_TRUE(group.isVisible(1));
    EXPECT_EQ(events[2].index, 3);
}

}  // namespace
