// The sky's small scene components: culling of scattered objects, the planet's
// blinking lights, a self-removing effect, spinning, station keeping and
// scrolling textures.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/sky/CullingCtrl.h"
#include "game/sky/EmissionTest.h"
#include "game/sky/FollowTarget.h"
#include "game/sky/FxObjCtrl.h"
#include "game/sky/PlntEmitter.h"
#include "game/sky/SpinPlanet.h"
#include "game/sky/UVScrollUI.h"
#include "tests/engine/SceneTestBed.h"

namespace lumenhall {
namespace {

using engine::Object;
using engine::Vec3;
using enginetest::kDt;
using enginetest::SceneTestBed;

// The controller builds its culling group from the target list once frames run, then switches each
// target's object by whether its sphere is in the camera's view. The test covers the first
// sorting, targets that move out and back in, and the end of switching once the controller is
// destroyed.
TEST_F(SceneTestBed, CullingTurnsTargetsOffOutOfViewAndOnAgainWhenTheyReturn) {
    engine::Object& camObj = make("MainCamera");
    engine::Camera& cam = camObj.addComponent<engine::Camera>();
    cam.isMain = true;

    // One target with its expected outcome. The band is the index of the distance range between
    // the camera and the sphere's surface, with limits 1, 5, 10, 30 and 100: below 1 is band 0,
    // past 100 is band 5. It does not depend on visibility: Aside is 60.8 away, 59.3 to its
    // surface, so it is in band 4 though out of view.
    struct Target {
        const char* name;
        Vec3 at;
        bool active;
        int band;
    };
    // The camera stands at the origin looking along +z, 60 degrees high.
    const std::vector<Target> table{
        {"Near", {0, 0, 5}, true, 1},      // 3.5 to the sphere's surface
        {"Mid", {0, 2, 40}, true, 4},      // 30..100
        {"Beyond", {0, 0, 200}, true, 5},  // past the last distance, still in view
        {"Behind", {0, 0, -5}, false, 1}, {"Aside", {60, 0, 10}, false, 4},
    };
    CullingCtrl& ctrl = make("Culling").addComponent<CullingCtrl>();
    for (const Target& row : table) {
        Object& o = make(row.name);
        o.transform().setPosition(row.at);
        // The list order matters: sphere i of the group belongs to target i, and the checks below
        // rely on that.
        ctrl.targets.push_back(&o);
    }
    frames();

    ASSERT_TRUE(ctrl.group);
    EXPECT_EQ(ctrl.group->targetCamera.get(), &cam);
    EXPECT_EQ(ctrl.group->distanceReference.get(), &camObj);
    EXPECT_EQ(ctrl.group->boundingDistances, (std::vector<float>{1, 5, 10, 30, 100}));
    // Fatal on a mismatch, because the loop indexes the spheres by the table's rows.
    ASSERT_EQ(ctrl.group->spheres.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        EXPECT_EQ(ctrl.group->spheres[i].radius, 1.5f);
        EXPECT_EQ(ctrl.group->spheres[i].position, table[i].at);
        EXPECT_EQ(ctrl.targets[i]->activeSelf(), table[i].active);
        EXPECT_EQ(ctrl.group->distanceBand(static_cast<int>(i)), table[i].band);
    }

    Object& near = *ctrl.targets[0];
    near.transform().setPosition({0, 0, -20});
    frames();
    EXPECT_FALSE(near.activeSelf());
    near.transform().setPosition({1, 0, 20});
    frames();
    EXPECT_TRUE(near.activeSelf());
    Object& behind = *ctrl.targets[3];
    behind.transform().setPosition({0, -1, 8});  // an inactive target is still followed
    frames();
    EXPECT_TRUE(behind.activeSelf());

    // Gone with its group: nothing switches the targets any more.
    rt.destroy(ctrl);
    frames();
    near.transform().setPosition({0, 0, -20});
    // The target was active when the controller went, so it stays active although it now stands
    // behind the camera.
    frames(2);
    EXPECT_TRUE(near.activeSelf());
}

// Eight lights share one material at first. The emitter must give each its own, or they would all
// blink together and the shared one would change colour. The test samples the emission over time,
// finds the dark moments and recognises each light's pattern by how long its round lasts.
TEST_F(SceneTestBed, PlanetLightsBlinkInOneOfTwoPatternsEachOnItsOwnMaterial) {
    auto shared = std::make_shared<engine::Material>("Lit");
    auto mesh = engine::Mesh::sphere();
    PlntEmitter& emitter = make("Planet").addComponent<PlntEmitter>();
    std::vector<engine::MeshRenderer*> lights;
    for (int i = 0; i < 8; ++i) {
        auto& r =
            make("Light" + std::to_string(i)).addComponent<engine::MeshRenderer>(mesh, shared);
        lights.push_back(&r);
        emitter.plntLights.push_back(&r);
    }

    // Sample every light's emission for 18 s, from the frame the emitter starts.
    constexpr int kSamples = 18 * 30;
    // red[i][k] is light i's red after frame k + 1, so index k lies k / 30 seconds after the first
    // sample. The 18 seconds hold three triple rounds (16.2 s) and two slow rounds even at their
    // longest (2 x 8.8 = 17.6 s).
    std::vector<std::vector<float>> red(lights.size());
    for (int k = 0; k < kSamples; ++k) {
        frames();
        for (std::size_t i = 0; i < lights.size(); ++i)
            red[i].push_back(lights[i]->sharedMaterial()->emissionColor().r);
    }
    EXPECT_EQ(emitter.emissionID, engine::Material::kEmissionColor);
    EXPECT_EQ(shared->emissionColor(), engine::Color::black());
    ASSERT_EQ(emitter.sequences().size(), lights.size());

    // The moments each light is darkest: the lowest sample of each dark stretch.
    auto darkMoments = [](const std::vector<float>& r) {
        std::vector<double> out;
        // Index of the lowest sample in the current dark stretch, or -1 while the light is bright.
        int lowest = -1;
        for (int k = 6; k < static_cast<int>(r.size()); ++k) {  // after the first fade in
            // A stretch opens below 0.5 and is recorded once the light is back at 0.5 or more, so
            // one still open when sampling ends is left out. With 0.4, 0.1 and 0.3 at samples 101
            // to 103, the moment is 102 / 30 = 3.4 s.
            if (r[static_cast<std::size_t>(k)] < 0.5f) {
                if (lowest < 0 ||
                    r[static_cast<std::size_t>(k)] < r[static_cast<std::size_t>(lowest)])
                    lowest = k;
            } else if (lowest >= 0) {
                out.push_back(lowest / 30.0);
                lowest = -1;
            }
        }
        return out;
    };
    // Samples are 0.033 s apart, so the true minimum can fall between two of them; 0.04 allows for
    // one sample's shift.
    auto near = [](double a, double b) { return std::fabs(a - b) < 0.04; };

    int triple = 0, slow = 0;
    std::vector<float> slowRounds;
    for (std::size_t i = 0; i < lights.size(); ++i) {
        SCOPED_TRACE("light " + std::to_string(i));
        EXPECT_NE(lights[i]->sharedMaterial(), shared);
        EXPECT_NEAR(red[i][6], 1, 1e-5f) << "white 0.2 s in";
        std::vector<double> dark = darkMoments(red[i]);
        const float round = emitter.sequences()[i].duration();
        // The duration is enough to tell the patterns apart: a slow round has two holds of 3 to 4
        // s and two fades of 0.4 s, so it lasts 6.8 to 8.8 s and cannot be 5.4.
        if (std::fabs(round - 5.4f) < 1e-4f) {
            ++triple;
            // Black 3.4, 4.2 and 5.0 s into each 5.4 s round; the round may
            // open from black again.
            std::vector<double> inside;
            for (double t : dark) {
                double phase = std::fmod(t, 5.4);
                // A moment at the seam between rounds may be measured slightly late, with a phase
                // such as 0.02, or slightly early, such as 5.38, so both ends are filtered out.
                if (!near(phase, 0) && !near(phase, 5.4)) inside.push_back(t);
            }
            // Three rounds of three moments: 3.4, 4.2, 5.0, then 8.8, 9.6, 10.4, then 14.2, 15.0,
            // 15.8.
            std::vector<double> expected;
            for (int n = 0; n < 3; ++n)
                for (double at : {3.4, 4.2, 5.0}) expected.push_back(n * 5.4 + at);
            ASSERT_EQ(inside.size(), expected.size());
            for (std::size_t j = 0; j < expected.size(); ++j)
                EXPECT_TRUE(near(inside[j], expected[j])) << inside[j];
        } else {
            ++slow;
            // Black after the first hold (3..4 s) and at the round's end, with
            // the same two holds every round.
            ASSERT_GE(dark.size(), 4u);
            // The first two dark moments make up one round: after the first hold, and at the
            // round's end.
            const double first = dark[0], end = dark[1];
            EXPECT_GE(first, 3.4 - 0.04);
            EXPECT_LE(first, 4.4 + 0.04);
            // Taking the 0.4 s fade from the gap leaves the second hold, which must last 3 to 4 s.
            EXPECT_GE(end - first - 0.4, 3 - 0.04);
            EXPECT_LE(end - first - 0.4, 4 + 0.04);
            EXPECT_NEAR(round, end, 0.04);
            // The second round repeats the first one's holds: with moments at 3.9 and 7.8 s, the
            // next are due at 11.7 and 15.6 s.
            EXPECT_TRUE(near(dark[2], end + first)) << dark[2];
            EXPECT_TRUE(near(dark[3], 2 * end)) << dark[3];
            slowRounds.push_back(round);
        }
    }
    EXPECT_GT(triple, 0);
    // Fatal below two, because the next check reads the first two slow rounds.
    ASSERT_GT(slow, 1);
    EXPECT_NE(slowRounds[0], slowRounds[1]) << "each slow light draws its own holds";

    // The patterns end with the planet.
    emitter.object().destroy();
    // Lets the removal take effect before the reference colour is read. The lights are objects of
    // their own and outlive the planet.
    frames();
    engine::Color before = lights[0]->sharedMaterial()->emissionColor();
    frames(10);
    EXPECT_EQ(lights[0]->sharedMaterial()->emissionColor(), before);
}

// The expected count is the lifetime times 30: half a second gives 15 frames.
struct LifetimeCase {
    float lifetime;
    int frames;  // after the frame it starts in, at 30 per second; 0: at its end
};
void PrintTo(const LifetimeCase& c, std::ostream* os) {
    *os << c.lifetime << " s";
}

class EffectLifetime : public SceneTestBed, public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(EffectLifetime, TheEffectRemovesItsObjectWhenItsLifetimeIsOver) {
    Object& fx = make("Fx");
    // The loop watches this reference, which turns empty when the object is destroyed. The plain
    // references to the object and its component must not be used from then on.
    engine::Ref<Object> alive = &fx;
    FxObjCtrl& ctrl = fx.addComponent<FxObjCtrl>();
    // The one-second case leaves the field alone and so also checks that the default lifetime is
    // 1.
    if (GetParam().lifetime != 1) ctrl.lifetime = GetParam().lifetime;
    frames();  // starts
    int lived = 0;
    // The limit ends the loop if the effect never removes itself; the longest case needs only 30
    // frames.
    while (alive && lived < 100) {
        frames();
        ++lived;
    }
    // With lifetime 0 the object is already gone after its starting frame, so the loop never runs
    // and the count stays 0.
    EXPECT_EQ(lived, GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Lifetimes, EffectLifetime,
                         ::testing::Values(LifetimeCase{1, 30}, LifetimeCase{0.5f, 15},
                                           LifetimeCase{0, 0}));

TEST_F(SceneTestBed, APlanetSpinsAboutItsOwnTiltedAxis) {
    struct Spin {
        float speed;
        float degreesAfterOneSecond;
    };
    const engine::Quat tilt = engine::Quat::euler(30, 0, 10);
    std::vector<std::pair<Spin, SpinPlanet*>> planets;
    for (Spin s : {Spin{4, 4}, Spin{-90, -90}}) {
        Object& o = make("Planet");
        o.transform().setRotation(tilt);
        SpinPlanet& spin = o.addComponent<SpinPlanet>();
        // A speed of 4 is not written, so that case checks the component's default.
        if (s.speed != 4) spin.speed = s.speed;
        planets.emplace_back(s, &spin);
    }
    frames();  // starts; turns by the first frame's time
    // Together with the starting frame this makes 30 frames, one second, so the angle turned
    // equals the speed.
    frames(29);
    for (const auto& [s, spin] : planets) {
        SCOPED_TRACE(s.speed);
        const engine::Transform& t = spin->transform();
        // The order of the product matters: the spin acts first, about the planet's own up axis,
        // and the tilt is applied to the result. The other way round the planet would turn about
        // the world's up axis and its tilted axis would sweep round.
        engine::Quat expected = tilt * engine::Quat::angleAxis(s.degreesAfterOneSecond, Vec3::up());
        EXPECT_TRUE(t.rotation().approxEquals(expected, 1e-4f));
        EXPECT_NEAR(distance(t.up(), tilt * Vec3::up()), 0, 1e-5f);
    }
}

// Moves an object during the per-frame updates, as a scene's own motion would.
struct MoveTo : engine::Component {
    engine::Ref<Object> what;
    Vec3 to;
    void update() override { what->transform().setPosition(to); }
};

// Position and forward are the expected results. The follower looks along the line from its start
// to the target and stands offset behind the target on that line, but at half the offset in
// height. Diagonal: the direction is (0.6, 0, 0.8), so (6, 0, 8) less 5 times that is (3, 0, 4),
// raised to 2.5. FromAbove: the direction (0, -0.6, 0.8) gives z = -8, and the height is 5 instead
// of 6.
struct FollowCase {
    const char* name;
    Vec3 target, start;
    float offset;
    Vec3 position, forward;
};
void PrintTo(const FollowCase& c, std::ostream* os) {
    *os << c.name;
}

class Follow : public SceneTestBed, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(Follow, KeepsStationBehindWhereTheTargetEndsUpThisFrame) {
    const FollowCase& c = GetParam();
    Object& target = make("Target");
    // Far from where the mover puts it, so a follower that used the target's position from before
    // this frame's updates would miss clearly.
    target.transform().setPosition({-100, 0, -100});
    Object& me = make("Follower");
    me.transform().setPosition(c.start);
    FollowTarget& follow = me.addComponent<FollowTarget>();
    follow.targetObj = &target;
    // Offset 6 is left unset to check the default.
    if (c.offset != 6) follow.offset = c.offset;
    MoveTo& mover = make("Mover").addComponent<MoveTo>();  // updates after the follower would
    mover.what = &target;
    mover.to = c.target;
    // A single frame has to do: the mover shifts the target, and the follower must already be in
    // place for the new position.
    frames();
    EXPECT_NEAR(distance(me.transform().position(), c.position), 0, 1e-5f);
    EXPECT_NEAR(distance(me.transform().forward(), c.forward), 0, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Follow,
    ::testing::Values(
        FollowCase{"StraightAhead", {0, 0, 10}, {0, 0, 0}, 6, {0, 3, 4}, {0, 0, 1}},
        FollowCase{"Diagonal", {6, 0, 8}, {0, 0, 0}, 5, {3, 2.5f, 4}, {0.6f, 0, 0.8f}},
        // Looking down at a lower target keeps the horizontal step.
        FollowCase{"FromAbove", {0, 0, 0}, {0, 3, -4}, 10, {0, 5, -8}, {0, -0.6f, 0.8f}}),
    [](const auto& p) { return std::string(p.param.name); });

// u and v are time times speed, wrapped into 0 to 1. At 12.5 s, speed 0.1 gives 1.25 and so 0.25,
// while -0.1 gives -1.25 and so 0.75: negative values wrap upwards instead of keeping their sign.
// AfterHours needs the product in double, as floats near 36000 are about 0.004 apart, far coarser
// than the tolerance.
struct UvCase {
    const char* name;
    double time;
    float speedX, speedY;
    float u, v;
};
void PrintTo(const UvCase& c, std::ostream* os) {
    *os << c.name;
}

class UvScroll : public SceneTestBed, public ::testing::WithParamInterface<UvCase> {};

TEST_P(UvScroll, TheImagesUvOriginIsTheWrappedTimeTimesSpeed) {
    const UvCase& c = GetParam();
    engine::Image& img = make("Stars").addComponent<engine::Image>();
    // Starts with another origin and size, so the checks show that the scroller sets the whole
    // rectangle and brings the size to 1.
    img.uvRect = {0.5f, 0.5f, 2, 2};
    UVScrollUI& scroll = make("Scroller").addComponent<UVScrollUI>();
    scroll.thisRawImg = &img;
    // Speeds of 0.1 are left unset, so those cases check the defaults.
    if (c.speedX != 0.1f) scroll.scrollSpeedX = c.speedX;
    if (c.speedY != 0.1f) scroll.scrollSpeedY = c.speedY;
    // A float frame time cannot land on hours in one step: close in on it.
    while (c.time - rt.time().time > 1e-9) rt.step(static_cast<float>(c.time - rt.time().time));
    // The offsets mean something only if the clock is right: at speed 1, an error of 0.00001 s
    // would already use up their tolerance.
    ASSERT_NEAR(rt.time().time, c.time, 1e-6);
    EXPECT_NEAR(img.uvRect.x, c.u, 1e-5f);
    EXPECT_NEAR(img.uvRect.y, c.v, 1e-5f);
    EXPECT_EQ(img.uvRect.width, 1);
    EXPECT_EQ(img.uvRect.height, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, UvScroll,
                         ::testing::Values(UvCase{"Defaults", 12.5, 0.1f, 0.1f, 0.25f, 0.25f},
                                           UvCase{"Backward", 12.5, -0.1f, 0.3f, 0.75f, 0.75f},
                                           UvCase{"WholeTurns", 4, 0.5f, 0, 0, 0},
                                           UvCase{"AfterHours", 36000.3, 1, 0.5f, 0.3f, 0.15f}),
                         [](const auto& p) { return std::string(p.param.name); });

// Each renderer's grey is cos(30 i + 2 t) in radians, i being its place in the list. After a third
// of a second that is about 0.79, 0.73 and -0.56: the negative value is expected as it is, not
// clamped to 0.
TEST_F(SceneTestBed, EmissionWaveGivesEachRendererItsOwnGrey) {
    auto shared = std::make_shared<engine::Material>("Lit");
    auto mesh = engine::Mesh::box();
    EmissionTest& wave = make("Wave").addComponent<EmissionTest>();
    std::vector<engine::MeshRenderer*> row;
    for (int i = 0; i < 3; ++i) {
        row.push_back(&make("Cube").addComponent<engine::MeshRenderer>(mesh, shared));
        wave.objMesh.push_back(row.back());
    }
    frames(10);
    const double t = rt.time().time;
    for (std::size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(i);
        float v = static_cast<float>(std::cos(static_cast<double>(i) * 30 + 2 * t));
        EXPECT_NEAR(row[i]->sharedMaterial()->emissionColor().r, v, 1e-5f);
        EXPECT_EQ(row[i]->sharedMaterial()->emissionColor().r,
                  row[i]->sharedMaterial()->emissionColor().b);
        EXPECT_EQ(row[i]->sharedMaterial()->emissionColor().a, 1);
    }
    // The field keeps the value computed last, which belongs to the last renderer in the list.
    EXPECT_EQ(wave.emissionValue, row[2]->sharedMaterial()->emissionColor().g);
    EXPECT_EQ(shared->emissionColor(), engine::Color::black());
}

}  // namespace
}  // namespace lumenhall
