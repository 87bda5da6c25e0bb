// The world of the "Main" scene as the game starts it: the sky the sky manager
// switches is the one drawn, the real camera shows the normal view with the
// planet where the end-to-end tests look, every other view is off until
// switched and then shows what it is for, the tutorial's pieces answer to the
// names it uses, and the planet and the exhibits stand where visitors never aim.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/Texture.h"
#include "engine/render/VirtualCamera.h"
#include "game/camera/CameraMgr.h"
#include "game/museum/ExhibitMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/scenes/MainSceneSettings.h"
#include "game/scenes/MainWorld.h"
#include "game/scenes/MainWorldArt.h"
#include "game/sky/CullingCtrl.h"
#include "game/sky/SkyMgr.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using engine::Vec3;
using testing::GameWorld;

// On the 540 x 960 game view, in front of the camera, with a margin in pixels.
bool onScreen(const engine::Camera& cam, Vec3 world, float margin = 0) {
    Vec3 s = cam.worldToScreenPoint(world, 540, 960);
    return s.z > 0 && s.x >= margin && s.x <= 540 - margin && s.y >= margin && s.y <= 960 - margin;
}

float wrapped(float degrees) {
    return degrees >= 180 ? degrees - 360 : degrees;
}

struct MainWorldTest : ::testing::Test {
    void SetUp() override {
        world.start();
        ASSERT_TRUE(world.started());
        cameras = CameraMgr::Instance();
        ASSERT_NE(cameras, nullptr);
        cam = cameras->mainCam.get();
        ASSERT_NE(cam, nullptr);
    }
    GameWorld world;
    CameraMgr* cameras = nullptr;
    engine::Camera* cam = nullptr;
};

TEST_F(MainWorldTest, TheSkyTheManagerSwitchesIsTheSkyTheCameraDraws) {
    SkyMgr* sky = SkyMgr::Instance();
    engine::Material* drawn = engine::Skybox::current(world.runtime());
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(sky->skybox, drawn);
    EXPECT_EQ(cam->clear, engine::CameraClear::Skybox);
    // The brightest stars only, until the tutorial's first projection lights the rest.
    EXPECT_TRUE(drawn->isKeywordEnabled("STAR_LAYER_1"));
    EXPECT_FALSE(drawn->isKeywordEnabled("STAR_LAYER_2"));
    EXPECT_FALSE(drawn->isKeywordEnabled("STAR_LAYER_3"));
    sky->setStarrySkyLayer(3);
    EXPECT_TRUE(drawn->isKeywordEnabled("STAR_LAYER_2") && drawn->isKeywordEnabled("STAR_LAYER_3"));

    // The sky turns slowly from the start.
    const float before = drawn->getFloat("_Rotation");
    world.seconds(2);
    EXPECT_NE(drawn->getFloat("_Rotation"), before);
}

TEST_F(MainWorldTest, TheCameraShowsTheNormalViewWithThePlanetWhereTheWindowTestsLook) {
    EXPECT_EQ(engine::Camera::main(world.runtime()), cam);
    EXPECT_EQ(cameras->mainUICam.get(), cam);
    auto* brain = cam->object().getComponent<engine::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    engine::VirtualCamera* main = cameras->vcamMain.get();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(brain->activeVirtualCamera(), main);
    EXPECT_LT(distance(cam->transform().position(), main->transform().position()), 1e-4f);

    // Inside the pinch range, and inside the drag limits, so the first touch does not jump.
    const float z = main->transform().localPosition().z;
    EXPECT_GE(z, cameras->pinchFarZ);
    EXPECT_LE(z, cameras->pinchNearZ);
    const Vec3 angles = main->transform().localEulerAngles();
    EXPECT_LE(std::fabs(wrapped(angles.x)), 40);
    EXPECT_LE(std::fabs(wrapped(angles.y)), 50);

    engine::Object* planet = MuseumMgr::Instance()->PlntTrans.get();
    ASSERT_NE(planet, nullptr);
    const Vec3 centre = cam->worldToScreenPoint(planet->transform().position(), 540, 960);
    // Reference pixels (1080 x 1920, from the top-left) of that point.
    EXPECT_NEAR(centre.x * 2, kPlntScreenCentre[0], 2);
    EXPECT_NEAR((960 - centre.y) * 2, kPlntScreenCentre[1], 2);
    const Vec3 top = cam->worldToScreenPoint(
        planet->transform().position() + cam->transform().up() * kPlntRadius, 540, 960);
    EXPECT_NEAR((top.y - centre.y) * 2, kPlntScreenRadius, 6);
    // The floor before the planet and the sky above it are in view too.
    EXPECT_TRUE(onScreen(*cam, {kMuseumFloorCenterX, kMuseumFloorY, -3}));
    EXPECT_TRUE(onScreen(*cam, {0, 20, 40}));
}

TEST_F(MainWorldTest, EachOtherViewIsOffUntilSwitchedOnAndThenShowsWhatItIsFor) {
    SkyMgr* sky = SkyMgr::Instance();
    MuseumMgr* museum = MuseumMgr::Instance();
    ASSERT_GE(sky->zodiacList.size(), 3u);
    const Vec3 planet = museum->PlntTrans->transform().position();
    const Vec3 exhibits = ExhibitMgr::Instance()->exhibitPool->transform().position();
    ASSERT_NE(museum->plntZoomCam.get(), nullptr);
    struct View {
        const char* name;
        engine::Object* object;
        std::vector<Vec3> shows;
    };
    // The first three, which the sky manager names; the rest turn into view later.
    std::vector<Vec3> constellations;
    for (std::size_t i = 0; i < 3; ++i) {
        constellations.push_back(sky->zodiacList[i]->transform().position());
    }
    const View views[] = {
        {"vcamTop", &cameras->vcamTop->object(), {planet, {0, 0, -5}, {0, 0, 5}}},
        {"vcamExhibit", &cameras->vcamExhibit->object(), {exhibits}},
        {"vcamZodiac", &cameras->vcamZodiac->object(), constellations},
        {"vcamStar", &cameras->vcamStar->object(), {planet, {0, 20, 30}}},
        {"PlntZoomCam", &museum->plntZoomCam->object(), {planet}},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        EXPECT_FALSE(view.object->activeSelf());
        view.object->setActive(true);
        world.seconds(2);  // the blend is over
        for (const Vec3& p : view.shows) EXPECT_TRUE(onScreen(*cam, p, 20)) << p.x << " " << p.y;
        view.object->setActive(false);
        world.seconds(2);
        EXPECT_LT(distance(cam->transform().position(), cameras->vcamMain->transform().position()),
                  1e-3f);
    }
    // They hang in the normal view's sky as well.
    for (const Vec3& p : constellations) EXPECT_TRUE(onScreen(*cam, p, 20));
}

TEST_F(MainWorldTest, TheTutorialsProjectionAndDomeAnswerToTheNamesItUses) {
    MuseumMgr* museum = MuseumMgr::Instance();
    engine::Animator* fx = museum->plntProjectStarFx.get();
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(fx->object().activeSelf());
    fx->object().setActive(true);
    fx->play("Projection_common", 0);
    world.seconds(3);
    EXPECT_EQ(fx->currentState(), "Projection_common");
    auto shining = [fx] {
        int n = 0;
        for (auto* r : fx->object().getComponentsInChildren<engine::MeshRenderer>()) {
            n += r->isDrawn() && r->sharedMaterial()->color().a > 0.05f;
        }
        return n;
    };
    EXPECT_GE(shining(), 2);  // beams and sparkles mid-show
    world.seconds(8);
    EXPECT_EQ(shining(), 0);  // and nothing left once it is over

    engine::Object* dome = SkyMgr::Instance()->Skysample_dome.get();
    ASSERT_NE(dome, nullptr);
    EXPECT_FALSE(dome->activeSelf());
    dome->setActive(true);
    EXPECT_FALSE(dome->getComponentsInChildren<engine::MeshRenderer>().empty());
}

TEST_F(MainWorldTest, ThePlanetWearsItsSharedPicturesWhichAHeadlessRunNeverPaints) {
    engine::Object* body = MuseumMgr::Instance()->PlntTrans->find("PlntAxis/PlntBody");
    engine::Object* ring = MuseumMgr::Instance()->PlntTrans->find("PlntAxis/PlntRing");
    ASSERT_TRUE(body && ring);
    const auto& surface = body->getComponent<engine::MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(surface->shader, "Planet");
    EXPECT_EQ(surface->mainTexture, planetSurfaceTexture());
    EXPECT_EQ(ring->getComponent<engine::MeshRenderer>()->sharedMaterial()->mainTexture,
              planetRingTexture());
    world.seconds(2);
    EXPECT_FALSE(planetSurfaceTexture()->painted());
    EXPECT_FALSE(planetRingTexture()->painted());
}

TEST_F(MainWorldTest, ThePlanetAndTheExhibitsStandWhereVisitorsNeverAim) {
    // Visitors enter 2 m before the planet, on the floor, and never aim within 2 m of the
    // origin; the pedestal stays inside that circle.
    const Vec3 planet = MuseumMgr::Instance()->PlntTrans->transform().position();
    const Vec3 entry{planet.x, 0, planet.z - 2};
    EXPECT_GT(entry.x, kMuseumFloorMinX);
    EXPECT_LT(entry.x, kMuseumFloorMaxX);
    EXPECT_GT(entry.z, kMuseumFloorMinZ);
    EXPECT_LT(entry.z, kMuseumFloorMaxZ);
    EXPECT_LE(std::hypot(planet.x, planet.z), 0.01f);
    // The exhibits' place is in one of the two side zones visitors are kept out of.
    const Vec3 exhibits = ExhibitMgr::Instance()->exhibitPool->transform().position();
    EXPECT_GT(std::fabs(exhibits.x), 4.8f);
    EXPECT_LT(std::fabs(exhibits.x), 8.2f);
    EXPECT_GT(exhibits.z, -2);
    EXPECT_LT(exhibits.z, 1);
}

TEST_F(MainWorldTest, OnlyTheLanternsTheCameraSeesAreSwitchedOn) {
    auto* culling = world.runtime().findObjectOfType<CullingCtrl>();
    ASSERT_NE(culling, nullptr);
    // Well inside the view: on. Behind the camera or far to a side: off.
    auto check = [&] {
        int inside = 0, outside = 0;
        for (const auto& target : culling->targets) {
            const Vec3 p = target->transform().position();
            const Vec3 s = cam->worldToScreenPoint(p, 540, 960);
            if (onScreen(*cam, p, 20)) {
                ++inside;
                EXPECT_TRUE(target->activeSelf()) << target->name();
            } else if (s.z < -2 || s.x < -300 || s.x > 840) {
                ++outside;
                EXPECT_FALSE(target->activeSelf()) << target->name();
            }
        }
        EXPECT_GT(inside, 0);
        EXPECT_GT(outside, 0);
    };
    world.frames(2);
    check();
    world.seconds(20);  // they drift round the hall; the switching follows them
    check();
}

}  // namespace
}  // namespace lumenhall
