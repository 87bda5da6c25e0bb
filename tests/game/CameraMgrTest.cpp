// The player's fingers on the sky: one finger turns the main view within its
// limits, two fingers and the wheel move it along the manager's forward within
// its range, and nothing moves before start-up ends, over the interface or
// (for one finger and the wheel) under an open menu.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Screen.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraMgr.h"
#include "game/ui/PnlBase.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

using engine::PointerEvent;
using engine::Vec2;
using engine::Vec3;

constexpr float kFrame = 1.0f / 30.0f;
constexpr Vec2 kSky{270, 400};        // open sky on the 540 x 960 view
constexpr Vec2 kInterface{270, 880};  // on the bar across the top of the view

// A camera rig, a view manager and a bar of interface across the top of the view.
struct CameraWorld : ::testing::Test {
    engine::Runtime rt{1};
    CameraMgr* cameras = nullptr;
    ViewMgr* view = nullptr;
    PnlBase* topUi = nullptr;  // the view manager's top UI, hidden as for an idle player
    engine::VirtualCamera* vcamMain = nullptr;

    void SetUp() override {
        rt.screen().width = 540;
        rt.screen().height = 960;
        rt.scenes().registerScene("CameraTest", [this](engine::Scene& scene) {
            view = &scene.createObject("ViewMgr").addComponent<ViewMgr>();
            topUi = &scene.createObject("TopUi").addComponent<PnlBase>();
            view->currencyPnl = topUi;
            cameras = &scene.createObject("CameraMgr").addComponent<CameraMgr>();
            engine::Object& real = scene.createObject("MainCamera");
            cameras->mainCam = &real.addComponent<engine::Camera>();
            real.addComponent<engine::CameraBrain>();
            engine::Object& main = scene.createObject("vcamMain");
            main.transform().setLocalPosition({0, 2, -10});
            vcamMain = &main.addComponent<engine::VirtualCamera>();
            cameras->vcamMain = vcamMain;
            engine::Object& top = scene.createObject("vcamTop");
            top.setActive(false);
            cameras->vcamTop = &top.addComponent<engine::VirtualCamera>();

            engine::Object& canvas = scene.createObject("Canvas");
            canvas.addComponent<engine::Canvas>();
            engine::Object& bar = scene.createObject("TopBar", &canvas);
            bar.addComponent<engine::RectTransform>(Vec2{1080, 200}).setAnchoredPosition({0, 800});
            bar.addComponent<engine::Image>();
        });
        rt.scenes().loadScene("CameraTest");
        frames(1);
        view->showTopUI(false);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.step(kFrame);
    }
    void pointer(PointerEvent::Type type, Vec2 at, int id = 0) {
        rt.input().push(PointerEvent{type, id, at});
    }
    // Press, one move per frame by `step`, release: one frame each.
    void drag(Vec2 from, Vec2 step, int moves) {
        pointer(PointerEvent::Type::Down, from);
        frames(1);
        Vec2 at = from;
        for (int i = 0; i < moves; ++i) {
            at = at + step;
            pointer(PointerEvent::Type::Move, at);
            frames(1);
        }
        pointer(PointerEvent::Type::Up, at);
        frames(1);
    }
    void wheel(float notches) {
        rt.input().push(engine::WheelEvent{notches});
        frames(1);
    }
    // Two fingers `apart` pixels apart, then `frames` frames later `apart + delta`.
    void pinch(float apart, float delta) {
        pointer(PointerEvent::Type::Down, {100, 400}, 0);
        pointer(PointerEvent::Type::Down, {100 + apart, 400}, 1);
        frames(1);
        pointer(PointerEvent::Type::Move, {100 + apart + delta, 400}, 1);
        frames(1);
        pointer(PointerEvent::Type::Up, {100, 400}, 0);
        pointer(PointerEvent::Type::Up, {100 + apart + delta, 400}, 1);
        frames(1);
    }

    Vec3 angles() const { return vcamMain->transform().localEulerAngles(); }
    float z() const { return vcamMain->transform().localPosition().z; }
};

// Angles read back in [0, 360); compares them as turns.
void expectAngles(Vec3 actual, Vec3 expected) {
    auto same = [](float a, float e) {
        float d = std::fmod(a - e + 720.0f, 360.0f);
        return std::min(d, 360.0f - d) < 1e-3f;
    };
    EXPECT_TRUE(same(actual.x, expected.x) && same(actual.y, expected.y) &&
                same(actual.z, expected.z))
        << "angles (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
        << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

struct DragCase {
    const char* name;
    Vec3 start;  // local Euler angles of vcamMain before the press
    Vec2 step;   // pointer movement per frame, pixels
    int moves;
    Vec3 expected;
    const char* pressLog;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class Drag : public CameraWorld, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Drag, OneFingerTurnsTheMainViewWithinItsLimits) {
    const DragCase& c = GetParam();
    vcamMain->transform().setLocalEulerAngles(c.start);
    cameras->OnLoad();
    engine::LogCapture log;
    drag(kSky, c.step, c.moves);
    expectAngles(angles(), c.expected);
    EXPECT_TRUE(log.has(c.pressLog));
    EXPECT_TRUE(topUi->IsActive());  // the player is active: the top UI is back
    EXPECT_FALSE(cameras->isTouch);
    EXPECT_EQ(cameras->camDir, Vec3{});
}

INSTANTIATE_TEST_SUITE_P(Cases, Drag,
                         ::testing::Values(
                             // 350 - (-30 x 0.1) = 353, read as -7 inside the limits.
                             DragCase{"YawWrapsPastAHalfTurn",
                                      {10, 350, 0},
                                      {-30, 0},
                                      1,
                                      {10, -7, 0},
                                      "camDir 1 :(10.00, 350.00, 0.00)"},
                             DragCase{"LongDragRightStopsAtMinus50",
                                      {0, 0, 0},
                                      {100, 0},
                                      12,
                                      {0, -50, 0},
                                      "camDir 1 :(0.00, 0.00, 0.00)"},
                             DragCase{"LongDragUpStopsAt40",
                                      {5, 20, 0},
                                      {0, 100},
                                      12,
                                      {40, 20, 0},
                                      "camDir 1 :(5.00, 20.00, 0.00)"},
                             DragCase{"OutsideTheLimitsSnapsInAtThePress",
                                      {300, 70, 0},
                                      {0, 0},
                                      0,
                                      {-40, 50, 0},
                                      "camDir 1 :(300.00, 70.00, 0.00)"}),
                         [](const auto& p) { return std::string(p.param.name); });

enum class Blocked { NotLoaded, OverInterface, MenuOpen };

struct BlockedCase {
    const char* name;
    Blocked by;
};

void PrintTo(const BlockedCase& c, std::ostream* os) {
    *os << c.name;
}

class BlockedTouch : public CameraWorld, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(BlockedTouch, OneFingerAndTheWheelLeaveTheViewAlone) {
    const BlockedCase& c = GetParam();
    if (c.by != Blocked::NotLoaded) cameras->OnLoad();
    if (c.by == Blocked::MenuOpen) view->crntMenu = MenuType::Plnt;
    Vec2 from = c.by == Blocked::OverInterface ? kInterface : kSky;
    engine::LogCapture log;
    drag(from, {-60, -40}, 3);
    wheel(c.by == Blocked::OverInterface ? 0 : 3);
    expectAngles(angles(), {0, 0, 0});
    EXPECT_FLOAT_EQ(z(), -10);
    EXPECT_FALSE(topUi->IsActive());
    EXPECT_EQ(log.countContaining("camDir 1 :"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockedTouch,
                         ::testing::Values(BlockedCase{"BeforeOnLoad", Blocked::NotLoaded},
                                           BlockedCase{"OverTheInterface", Blocked::OverInterface},
                                           BlockedCase{"UnderAnOpenMenu", Blocked::MenuOpen}),
                         [](const auto& p) { return std::string(p.param.name); });

struct ZoomCase {
    const char* name;
    float startZ;
    float wheelNotches;  // 0: a pinch instead
    float pinchDelta;    // pixels the fingers move apart in one frame
    float expectedZ;
    const char* pinchLog;  // the line of the accepted step
    int pinchLogs;         // 0 when the step was dropped
};

void PrintTo(const ZoomCase& c, std::ostream* os) {
    *os << c.name;
}

class Zoom : public CameraWorld, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(Zoom, PinchAndWheelMoveAlongTheForwardAxisAndDropStepsThatLeaveTheRange) {
    const ZoomCase& c = GetParam();
    vcamMain->transform().setLocalPosition({0, 2, c.startZ});
    cameras->OnLoad();
    engine::LogCapture log;
    if (c.wheelNotches != 0) {
        wheel(c.wheelNotches);
    } else {
        pinch(80, c.pinchDelta);
    }
    EXPECT_NEAR(z(), c.expectedZ, 1e-4f);
    EXPECT_FLOAT_EQ(vcamMain->transform().localPosition().x, 0);
    EXPECT_FLOAT_EQ(vcamMain->transform().localPosition().y, 2);
    EXPECT_EQ(log.count(c.pinchLog), c.pinchLogs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Zoom,
    ::testing::Values(
        // One notch reads 0.1 on the axis: 0.1 x wheelSpd 2.
        ZoomCase{"WheelAway", -10, 1, 0, -9.8f, "", 0},
        ZoomCase{"WheelTowards", -10, -2, 0, -10.4f, "", 0},
        ZoomCase{"WheelPastTheFarEndIsDropped", -29.9f, -1, 0, -29.9f, "", 0},
        // 250 pixels count as 100: 100 x pinchSpd 0.02 = 2 units.
        ZoomCase{"PinchOutIsClamped", -10, 0, 250, -8, "pinch distance:100", 1},
        ZoomCase{"PinchIn", -10, 0, -50, -11, "pinch distance:-50", 1},
        ZoomCase{"PinchPastTheNearEndIsDroppedWhole", -6, 0, 250, -6, "pinch distance:100", 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CameraWorld, APinchStartsMeasuringAtItsSecondFrameAndStillZoomsUnderAMenu) {
    cameras->OnLoad();
    view->crntMenu = MenuType::Zodiac;
    std::vector<float> deltas;
    auto seen = cameras->OnPinch().subscribe([&](float d) { deltas.push_back(d); });
    engine::LogCapture log;
    pointer(PointerEvent::Type::Down, {100, 400}, 0);
    pointer(PointerEvent::Type::Down, {200, 400}, 1);
    frames(3);  // held still: nothing, then no change
    EXPECT_EQ(deltas, (std::vector<float>{0, 0}));
    EXPECT_EQ(log.count("pinch distance:0"), 2);
    pointer(PointerEvent::Type::Move, {250, 400}, 1);
    frames(1);
    EXPECT_NEAR(z(), -9, 1e-4f);  // 50 pixels apart: one unit closer

    // Lifting a finger ends the gesture (its last frame still counts both);
    // the next gesture measures afresh.
    pointer(PointerEvent::Type::Up, {250, 400}, 1);
    frames(2);
    pointer(PointerEvent::Type::Down, {400, 400}, 1);
    frames(1);
    EXPECT_EQ(deltas, (std::vector<float>{0, 0, 50, 0}));  // 300 apart now: no step from 150
    EXPECT_NEAR(z(), -9, 1e-4f);
    expectAngles(angles(), {0, 0, 0});  // the finger under the menu turned nothing
    seen.dispose();
}

TEST_F(CameraWorld, APressOnTheInterfaceAfterAPinchDoesNotCarryOnTheOldDrag) {
    cameras->OnLoad();
    pointer(PointerEvent::Type::Down, kSky, 0);
    frames(1);
    ASSERT_TRUE(cameras->isTouch);
    pointer(PointerEvent::Type::Down, {400, 400}, 1);
    frames(1);
    // Both fingers leave in one frame: two touches are still listed, so the
    // one-finger handlers do not see that release.
    pointer(PointerEvent::Type::Up, kSky, 0);
    pointer(PointerEvent::Type::Up, {400, 400}, 1);
    frames(2);
    drag(kInterface, {-80, -60}, 3);  // a slider, say
    expectAngles(angles(), {0, 0, 0});
}

TEST_F(CameraWorld, TheTopViewIsSwitchedByActivatingItsObject) {
    cameras->setVcamTop(true);
    frames(1);
    EXPECT_TRUE(cameras->vcamTop->isLive());
    EXPECT_EQ(cameras->mainCam->object().getComponent<engine::CameraBrain>()->activeVirtualCamera(),
              cameras->vcamTop.get());
    cameras->setVcamTop(false);
    frames(1);
    EXPECT_EQ(cameras->mainCam->object().getComponent<engine::CameraBrain>()->activeVirtualCamera(),
              vcamMain);
}

}  // namespace
}  // namespace lumenhall
