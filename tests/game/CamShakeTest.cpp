// Camera shake: the camera is displaced only while it draws, the offset swings
// and decays, and several shakers hand the camera back to one position.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "game/camera/CamShake.h"
#include "tests/engine/SceneTestBed.h"

namespace lumenhall {
namespace {

using engine::Camera;
using engine::Vec3;

// Writes down where each camera stood while it drew.
struct DrawnPositions : engine::RenderDevice {
    // Cleared at each beginFrame but kept after endFrame, so a test can read the last frame's
    // records once frames() has returned.
    std::vector<std::pair<Camera*, Vec3>> drawn;
    void beginFrame(const engine::Screen&) override { drawn.clear(); }
    void drawCamera(const engine::CameraView& v) override {
        // The position must be copied here, during the draw: by the time the frame is over, the
        // camera is expected to be back where it was and the displacement can no longer be read.
        drawn.emplace_back(v.camera, v.camera->transform().position());
    }
    void drawCanvas(const engine::Canvas&, const std::vector<engine::UiDrawItem>&,
                    const engine::CameraView*) override {}
    void endFrame() override {}
    // A camera that did not draw records a non-fatal failure and yields a default vector, so the
    // calling test runs on and reports its other checks too.
    Vec3 of(const Camera& cam) const {
        for (const auto& [c, p] : drawn) {
            if (c == &cam) return p;
        }
        ADD_FAILURE() << "camera did not draw";
        return {};
    }
};

// Runs real frames through SceneRenderer with a recording device, so a shake is measured as the
// gap between where the camera drew and where it stands afterwards.
struct CamShakeTest : enginetest::SceneTestBed {
    DrawnPositions device;
    Camera* cam = nullptr;
    Vec3 camPos{2, 1, -10};  // where camera control keeps the camera

    void SetUp() override {
        SceneTestBed::SetUp();
        rt.setRenderPhase([this] { engine::SceneRenderer::render(rt, device); });
        engine::Object& o = make("MainCamera");
        o.transform().setPosition(camPos);
        // With pitch and yaw set, the camera's up differs from the world's up, so a shake along
        // the wrong one fails the sideways check in frame().
        o.transform().setEulerAngles({20, 40, 0});
        cam = &o.addComponent<Camera>();
        cam->isMain = true;
    }

    CamShake& shaker(const std::string& name = "Shaker") {
        return make(name).addComponent<CamShake>();
    }

    // One frame, the camera moved first as camera control would. Returns the
    // displacement drawn along the camera's up vector (the default direction)
    // and checks that nothing else of the camera's position changed.
    float frame() {
        // The camera moves on before each frame, so a shaker that put it back to a position
        // remembered from an earlier frame would miss camPos.
        camPos = camPos + Vec3{0, 0, 0.25f};
        cam->transform().setPosition(camPos);
        frames();
        // Compared exactly, so even a small rounding residue left by the shake counts as a
        // failure.
        EXPECT_EQ(cam->transform().position(), camPos) << "the camera was not put back";
        Vec3 shift = device.of(*cam) - camPos;
        float along = dot(shift, cam->transform().up());
        // Taking away the part along up leaves the sideways remainder, which must vanish.
        EXPECT_NEAR((shift - cam->transform().up() * along).length(), 0, 1e-5f);
        return along;
    }

    // Frames until the shaker is idle again (at most `limit`), their displacements.
    std::vector<float> shakeFrames(CamShake& s, int limit = 120) {
        // The limit keeps a shake that never ends from hanging the test; the caller's checks on
        // the length then fail instead.
        std::vector<float> out;
        while (s.camIsShaking && static_cast<int>(out.size()) < limit) out.push_back(frame());
        return out;
    }
};

TEST_F(CamShakeTest, DefaultsSwingEveryFrameDecayToNothingInHalfASecondAndLetGo) {
    CamShake& s = shaker();
    EXPECT_EQ(s.targetCam.get(), cam);
    s.StartCameraShake();
    std::vector<float> shifts = shakeFrames(s);

    ASSERT_GE(shifts.size(), 15u);
    EXPECT_LE(shifts.size(), 16u);  // 0.5 s at 30 frames per second, give or take float time
    EXPECT_NEAR(shifts[0], 0.1f, 1e-5f);
    EXPECT_NEAR(shifts[1], -0.09333f, 1e-4f);
    EXPECT_NEAR(shifts[2], 0.08667f, 1e-4f);
    // Stops at index 14, the last frame sure to exist, since a sixteenth frame may or may not
    // occur. The size of swing n is 0.1 x (1 - n/15), so 0.1 is followed by 0.09333 and 0.08667,
    // and index 14 is about 0.0067.
    for (std::size_t i = 1; i < 15; ++i) {
        EXPECT_LT(shifts[i] * shifts[i - 1], 0) << "frame " << i << " kept the side";
        EXPECT_LT(std::fabs(shifts[i]), std::fabs(shifts[i - 1])) << "frame " << i;
    }
    EXPECT_NEAR(shifts.back(), 0, 0.01f);
    EXPECT_EQ(s.shakeOffset, 0);
    EXPECT_EQ(cam->preRender.size(), 0u);
    EXPECT_EQ(cam->postRender.size(), 0u);
    EXPECT_EQ(frame(), 0);
}

struct ShakeCase {
    const char* name;
    // Runs after the shaker has been placed at the camera and before the shake starts, so it can
    // override the position as well as the settings.
    std::function<void(CamShake&, engine::Object& camera, engine::Runtime&)> setUp;
    float firstShift;   // the first non-zero displacement; 0: the camera never moves
    int framesShaking;  // from the start until the hooks are removed, give or take one
};
// GoogleTest finds this by argument-dependent lookup and shows the case name in place of the
// struct's raw bytes.
void PrintTo(const ShakeCase& c, std::ostream* os) {
    *os << c.name;
}

class CamShakeCases : public CamShakeTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(CamShakeCases, StrengthAndLengthFollowTheSettings) {
    CamShake& s = shaker();
    s.transform().setPosition(camPos);
    GetParam().setUp(s, cam->object(), rt);
    s.StartCameraShake();
    std::vector<float> shifts = shakeFrames(s);
    float first = 0;
    // Skips the still frames of a delay. If the camera never moves, first stays 0, which is what
    // the out-of-reach case expects.
    for (float v : shifts) {
        if (v != 0) {
            first = v;
            break;
        }
    }
    EXPECT_NEAR(first, GetParam().firstShift, 1e-4f);
    EXPECT_NEAR(static_cast<int>(shifts.size()), GetParam().framesShaking, 1);
    EXPECT_FALSE(s.camIsShaking);
    EXPECT_EQ(cam->preRender.size(), 0u);
}

// Frame counts assume 30 frames per second: two passes take 2 x 15 = 30, and a delay of 0.2 s adds
// 6 to 15 for 21. At half speed the first visible offset has already decayed by one frame of
// thirty: 0.1 x 29/30 = 0.09667.
INSTANTIATE_TEST_SUITE_P(
    Settings, CamShakeCases,
    ::testing::Values(
        ShakeCase{"Defaults", [](CamShake&, engine::Object&, engine::Runtime&) {}, 0.1f, 15},
        ShakeCase{"TwoPasses",
                  [](CamShake& s, engine::Object&, engine::Runtime&) { s.shakeRepeat = 2; }, 0.1f,
                  30},
        ShakeCase{"Delayed",
                  [](CamShake& s, engine::Object&, engine::Runtime&) { s.shakeDelay = 0.2f; }, 0.1f,
                  21},
        // Half-speed time: one second long, and at 1/60 s a frame the offset
        // changes only every second frame (shakeStep 0.03 s).
        ShakeCase{
            "HalfTimeScale",
            [](CamShake&, engine::Object&, engine::Runtime& rt) { rt.time().timeScale = 0.5f; },
            0.09667f, 30},
        ShakeCase{"FalloffHalfway",
                  [](CamShake& s, engine::Object& camera, engine::Runtime&) {
                      s.useFalloff = true;
                      // The extra 0.25 in z matches the step frame() makes before drawing, so on
                      // the first frame the shaker is exactly 15 units from the camera.
                      s.transform().setPosition(camera.transform().position() + Vec3{0, 15, 0.25f});
                  },
                  0.05f, 15},
        ShakeCase{"FalloffOutOfReach",
                  [](CamShake& s, engine::Object& camera, engine::Runtime&) {
                      s.useFalloff = true;
                      s.transform().setPosition(camera.transform().position() + Vec3{0, 25, 0.25f});
                  },
                  0, 15}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CamShakeTest, ASecondPassStartsAgainAtFullStrength) {
    CamShake& s = shaker();
    s.shakeRepeat = 2;
    s.StartCameraShake();
    std::vector<float> shifts = shakeFrames(s);
    ASSERT_GE(shifts.size(), 30u);
    // The weakest swing ends the first pass, the strongest opens the second.
    EXPECT_LT(std::fabs(shifts[14]), 0.01f);
    // Float time may push the second pass back by one frame, so the opening swing is looked for at
    // both indices.
    float opening = std::max(std::fabs(shifts[15]), std::fabs(shifts[16]));
    EXPECT_NEAR(opening, 0.1f, 1e-4f);
}

TEST_F(CamShakeTest, ARandomAngleComesAfterEachFullSwingAndRepeatsWithTheSeed) {
    auto angles = [this] {
        // Reseeding before each run makes the random draws repeat, which the final comparison of
        // the two runs relies on.
        rt.random().reseed(7);
        CamShake& s = shaker();
        s.randomShakeAngle = true;
        s.StartCameraShake();
        std::vector<float> seen;
        const engine::Transform& t = cam->transform();
        while (s.camIsShaking) {
            // Calls frames() directly because frame() would reject a displacement that is not
            // along the up vector.
            frames();
            Vec3 shift = device.of(*cam) - t.position();
            // Dividing by an offset close to zero would blow rounding errors up into a meaningless
            // angle.
            if (std::fabs(s.shakeOffset) < 1e-4f) continue;
            // The direction's angle from the camera's right, signed by the offset.
            Vec3 dir = shift / s.shakeOffset;
            // Dividing by the signed offset gives both sides of a swing the same angle: a shift of
            // 0.1 up at offset 0.1 and one of 0.09 down at offset -0.09 both read 90 degrees.
            seen.push_back(std::atan2(dot(dir, t.up()), dot(dir, t.right())) * engine::kRadToDeg);
        }
        return seen;
    };
    std::vector<float> first = angles();
    ASSERT_GE(first.size(), 14u);
    EXPECT_NEAR(first[0], 90, 1e-2f);
    // The first sample stands alone at 90 degrees; after it, samples pair up as (1, 2), (3, 4) and
    // so on. The bound leaves out a last sample without a partner.
    for (std::size_t i = 1; i + 1 < first.size(); i += 2) {
        EXPECT_NEAR(first[i], first[i + 1], 1e-2f) << "one angle for each back-and-forth";
        EXPECT_GE(first[i], -1e-2f);
        EXPECT_LE(first[i], 180 + 1e-2f);
    }
    // Guards against one fixed angle, which would pass the pair checks above.
    EXPECT_GT(std::fabs(first[1] - first[3]), 1e-3f);
    EXPECT_EQ(angles(), first);
}

struct PairCase {
    const char* name;
    float firstOffset, secondOffset;
    float drawnShift;
};
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class TwoShakers : public CamShakeTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TwoShakers, OnlyALargerOffsetMovesFurtherAndBothRestoreOnePosition) {
    CamShake& a = shaker("A");
    CamShake& b = shaker("B");
    for (CamShake* s : {&a, &b}) {
        // Three frames last about 0.1 s, far short of this delay, so neither shaker computes an
        // offset of its own.
        s->shakeDelay = 10;  // the offsets below stay as set
        s->StartCameraShake();
    }
    a.shakeOffset = GetParam().firstOffset;
    b.shakeOffset = GetParam().secondOffset;
    // frame() also checks each time that the camera returns to camPos, which would fail if the
    // second shaker restored a position already displaced by the first.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(frame(), GetParam().drawnShift, 1e-5f) << "frame " << i;
}

// With the weaker offset first, the larger one that follows is added in full: 0.05 + 0.08 = 0.13.
// In the other order the smaller one adds nothing and 0.08 remains.
INSTANTIATE_TEST_SUITE_P(Order, TwoShakers,
                         ::testing::Values(PairCase{"WeakerHookFirst", 0.05f, 0.08f, 0.13f},
                                           PairCase{"StrongerHookFirst", 0.08f, 0.05f, 0.08f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CamShakeTest, ShakersOfTwoCamerasPutEachBackWhereItWas) {
    engine::Object& other = make("UiCamera");
    other.transform().setPosition({50, 0, 0});
    Camera& uiCam = other.addComponent<Camera>();
    uiCam.depth = 1;
    CamShake& a = shaker("A");
    CamShake& b = shaker("B");
    // Replaces the default target, the main camera, before the shake starts.
    b.targetCam = &uiCam;
    for (CamShake* s : {&a, &b}) s->StartCameraShake();
    frame();
    EXPECT_EQ(uiCam.transform().position(), (Vec3{50, 0, 0}));
    EXPECT_NEAR((device.of(uiCam) - Vec3{50, 0, 0}).length(), 0.1f, 1e-5f);
}

struct EndCase {
    const char* name;
    std::function<void(CamShake&)> act;
    // Expected length of the preRender list and of the postRender list, each counted separately.
    std::size_t hooksLeft;
    float nextShift;
    bool shaking;
};
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class EndingAShake : public CamShakeTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndingAShake, LeavesTheCameraWhereCameraControlPutsIt) {
    CamShake& s = shaker();
    // The Destroyed case ends the shaker's life, so after act the test goes through this reference
    // and no longer touches s.
    engine::Ref<CamShake> alive = &s;
    s.StartCameraShake();
    // Five frames leave the shake part-way, with its swing down to about 0.073. A restart must
    // therefore show 0.1 again, where a shake merely carrying on would draw about -0.067.
    for (int i = 0; i < 5; ++i) frame();
    GetParam().act(s);
    EXPECT_NEAR(frame(), GetParam().nextShift, 1e-5f);
    // Hooks are counted only after a second frame, which leaves time for a removal that takes
    // effect during a frame.
    frame();
    EXPECT_EQ(cam->preRender.size(), GetParam().hooksLeft);
    EXPECT_EQ(cam->postRender.size(), GetParam().hooksLeft);
    if (alive) {
        EXPECT_EQ(alive->camIsShaking, GetParam().shaking);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EndingAShake,
    ::testing::Values(
        EndCase{"Stopped", [](CamShake& s) { s.StopCameraShake(); }, 0, 0, false},
        // The hooks stay but rest: the frozen offset must not stick to the camera.
        EndCase{"Disabled", [](CamShake& s) { s.setEnabled(false); }, 1, 0, false},
        EndCase{"DisabledWithShakeCam",
                [](CamShake& s) {
                    // Set before disabling, this flag changes the outcome: the hooks go away,
                    // while a plain disable leaves one pair in place.
                    s.shakeCam = true;
                    s.setEnabled(false);
                },
                0, 0, false},
        EndCase{"ObjectDeactivated", [](CamShake& s) { s.object().setActive(false); }, 1, 0, false},
        EndCase{"Destroyed", [](CamShake& s) { s.object().destroy(); }, 0, 0, false},
        // From the delay again, at full strength, with one pair of hooks.
        EndCase{"Restarted", [](CamShake& s) { s.StartCameraShake(); }, 1, 0.1f, true}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace lumenhall
