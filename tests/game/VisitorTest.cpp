// Visitors on the real scenes: they walk and stand by turns on the floor, aim clear of the
// daises, show hearts at their rate up to the limit for their time, and a tap on a heart
// (through the camera, as a player's finger) pays once and counts the heart off once.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/render/Camera.h"
#include "engine/render/Collider.h"
#include "engine/render/Screen.h"
#include "engine/render/VirtualCamera.h"
#include "game/camera/CameraMgr.h"
#include "game/economy/DataMgr.h"
#include "game/museum/VisitorMgr.h"
#include "game/museum/VisitorObjCtrl.h"
#include "game/museum/VisitorStateWalk.h"
#include "tests/game/VisitorHall.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using engine::BigInt;
using engine::Vec3;
using testing::GameWorld;
using testing::heartsShown;
using testing::money;
using testing::visitorsInMuseum;

TEST(Visitor, VisitorsWalkAndStandByTurnsOnTheFloor) {
    GameWorld world;
    world.start();
    const engine::NavSurface* floor = engine::NavSurface::current(world.runtime());
    ASSERT_NE(floor, nullptr);
    std::vector<VisitorObjCtrl*> visitors = visitorsInMuseum();
    ASSERT_EQ(visitors.size(), 3u);
    struct Track {
        VisitorStateType state = VisitorStateType::Walk;
        int walkToIdle = 0, idleToWalk = 0, targets = 0;
        float walked = 0;
        Vec3 last, destination;
    };
    std::map<VisitorObjCtrl*, Track> tracks;
    for (VisitorObjCtrl* v : visitors) {
        // Entered beside the planet and walking at once.
        const Vec3 p = v->transform().position();
        EXPECT_NEAR(p.z, -2, 1e-3f);
        EXPECT_EQ(v->stateMachine.GetState(), VisitorStateType::Walk);
        tracks[v].last = p;
    }
    for (int frame = 0; frame < 120 * 30; ++frame) {
        world.frames(1);
        for (VisitorObjCtrl* v : visitors) {
            Track& t = tracks[v];
            const VisitorStateType state = v->stateMachine.GetState();
            if (t.state == VisitorStateType::Walk && state == VisitorStateType::Idle)
                ++t.walkToIdle;
            if (t.state == VisitorStateType::Idle && state == VisitorStateType::Walk)
                ++t.idleToWalk;
            t.state = state;
            const Vec3 p = v->transform().position();
            ASSERT_TRUE(floor->contains(p)) << v->object().name() << " left the floor";
            const float step = engine::distance(p, t.last);
            if (state == VisitorStateType::Idle) {
                EXPECT_LT(step, 0.05f);  // braking at most
            }
            t.walked += step;
            t.last = p;
            const auto* agent = v->object().getComponent<engine::NavAgent>();
            if (agent->destination() != t.destination) ++t.targets;
            t.destination = agent->destination();
            // The model plays the state it is in.
            const auto* model = v->visitorAnims[0].get();
            if (model->object().activeSelf()) {
                EXPECT_EQ(model->currentState(), state == VisitorStateType::Walk ? "Walk" : "Idle");
            }
        }
    }
    for (VisitorObjCtrl* v : visitors) {
        const Track& t = tracks[v];
        SCOPED_TRACE(v->object().name());
        EXPECT_GE(t.walkToIdle, 1);
        EXPECT_GE(t.idleToWalk, 1);
        EXPECT_GT(t.walked, 20);
        // New targets on arrival, not only on leaving the idle state.
        EXPECT_GT(t.targets, t.idleToWalk + 1);
    }
}

TEST(Visitor, WalkTargetsKeepOutOfTheTwoZonesBesideTheOrigin) {
    struct Case {
        float x, z;
        Vec3 target;
    };
    for (Case c :
         {Case{6, 0, {7, 0, -2.5f}}, Case{-5, 0.5f, {-7, 0, -2.5f}}, Case{6, 2, {6, 0, 2}},
          Case{8.5f, 0, {8.5f, 0, 0}}, Case{4.9f, -1.9f, {7, 0, -2.5f}}, Case{0, 0, {0, 0, 0}}}) {
        EXPECT_EQ(VisitorStateWalk::keepOutOfZones(c.x, c.z), c.target) << c.x << ", " << c.z;
    }
    // 0 degrees, 6 m out lies in the right-hand zone; 90 degrees, 2 m out is straight ahead.
    EXPECT_EQ(VisitorStateWalk::targetAt(0, 6), (Vec3{7, 0, -2.5f}));
    const Vec3 ahead = VisitorStateWalk::targetAt(90, 2);
    EXPECT_NEAR(ahead.x, 0, 1e-6f);
    EXPECT_FLOAT_EQ(ahead.z, 2);
}

// Every frame: HeartCount is the number of hearts shown, never above the limit, and each
// heart not tapped stays for its whole time from its own showing.
struct HeartWatch {
    std::map<VisitorObjCtrl*, double> shownAt;
    int appeared = 0;
    int mostShown = 0;

    void frame(GameWorld& world, VisitorObjCtrl* tapped = nullptr) {
        const double t = world.runtime().time().time;
        const DataMgr* data = DataMgr::Instance();
        for (VisitorObjCtrl* v : visitorsInMuseum()) {
            const bool shown = v->IsHeart();
            auto found = shownAt.find(v);
            if (shown && found == shownAt.end()) {
                shownAt[v] = t;
                ++appeared;
            } else if (!shown && found != shownAt.end()) {
                if (v != tapped) {
                    EXPECT_NEAR(t - found->second, data->visitorHeartDisapperSec, 1.5 / 30)
                        << v->object().name() << "'s heart left before its time";
                }
                shownAt.erase(found);
            }
        }
        const int shown = heartsShown();
        mostShown = std::max(mostShown, shown);
        EXPECT_EQ(VisitorObjCtrl::HeartCount, shown);
        EXPECT_LE(shown, data->visitorHeartMaxCount);
    }
};

TEST(Visitor, HeartsComeAtTheirRateUpToTheLimitAndLeaveAfterTheirTime) {
    GameWorld world;
    world.start();
    HeartWatch watch;
    constexpr int kMinutes = 10;
    for (int frame = 0; frame < kMinutes * 60 * 30; ++frame) {
        world.frames(1);
        watch.frame(world);
    }
    // 8 % of 3 visitors' 12 ticks a minute: about 29 in ten minutes, less the ticks that
    // came while the two hearts allowed were up.
    EXPECT_GE(watch.appeared, 18);
    EXPECT_LE(watch.appeared, 40);
    EXPECT_EQ(watch.mostShown, 2);
}

TEST(Visitor, HeartsUpWhenTheSceneEndsAreNotCountedInTheNextOne) {
    GameWorld world;
    auto allHeartsUp = [&world] {
        DataMgr::Instance()->visitorHeartRate = 100;
        for (int frame = 0; frame < 30 * 10 && heartsShown() < 2; ++frame) world.frames(1);
        return heartsShown();
    };
    world.start();
    ASSERT_EQ(allHeartsUp(), 2);
    EXPECT_EQ(VisitorObjCtrl::HeartCount, 2);
    world.restart();
    world.start();
    EXPECT_EQ(VisitorObjCtrl::HeartCount, 0);
    EXPECT_EQ(allHeartsUp(), 2);
    EXPECT_EQ(VisitorObjCtrl::HeartCount, 2);
}

std::optional<Vec3> heartOnScreen(VisitorObjCtrl& v) {
    engine::Camera* camera = engine::Camera::main(v.runtime());
    if (!camera) return std::nullopt;
    const Vec3 heart = v.bubbleUI.get()->transform().position();
    const Vec3 screen = camera->worldToScreenPoint(heart);
    const engine::Screen& view = v.runtime().screen();
    if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x > view.width ||
        screen.y > view.height)
        return std::nullopt;
    // Only while nothing stands between the camera and this visitor's heart.
    const auto hit =
        engine::Collider::raycastAll(v.runtime(), camera->screenPointToRay({screen.x, screen.y}));
    if (!hit || &hit->collider->object() != &v.object()) return std::nullopt;
    return screen;
}

TEST(Visitor, ATappedHeartPaysOnceAndIsCountedOffOnce) {
    GameWorld world;
    world.start();
    DataMgr* data = DataMgr::Instance();
    data->visitorHeartRate = 100;
    data->visitorHeartMaxCount = 1;
    HeartWatch watch;
    VisitorObjCtrl* hearty = nullptr;
    for (int frame = 0; frame < 30 * 10 && !hearty; ++frame) {
        world.frames(1);
        watch.frame(world);
        for (VisitorObjCtrl* v : visitorsInMuseum()) {
            if (v->IsHeart()) hearty = v;
        }
    }
    ASSERT_NE(hearty, nullptr);
    const double shownAt = world.runtime().time().time;
    // The others step out of the way (and stop paying), so the tap and its money are its own.
    for (VisitorObjCtrl* v : visitorsInMuseum()) {
        if (v != hearty) v->object().setActive(false);
    }

    // The heart faces the camera, and keeps facing it as the camera turns.
    engine::VirtualCamera* vcam = CameraMgr::Instance()->vcamMain.get();
    ASSERT_NE(vcam, nullptr);
    world.frames(1);
    EXPECT_TRUE(hearty->canvasContainer->transform().rotation().approxEquals(
        vcam->transform().rotation(), 1e-4f));
    const engine::Quat view = vcam->transform().localRotation();
    vcam->transform().setLocalEulerAngles({10, 25, 0});
    world.frames(1);
    EXPECT_TRUE(hearty->canvasContainer->transform().rotation().approxEquals(
        vcam->transform().rotation(), 1e-4f));
    vcam->transform().setLocalRotation(view);
    // Zoomed out as far as the camera goes, the whole hall is in view.
    const Vec3 near = vcam->transform().localPosition();
    vcam->transform().setLocalPosition({near.x, near.y, CameraMgr::Instance()->pinchFarZ});

    // A second after it rose, as soon as nothing stands before it, the player taps it.
    world.seconds(1);
    const Vec3 rest = hearty->bubbleUI.get()->transform().localPosition();
    EXPECT_NEAR(rest.y, 0, 1e-3f);  // risen into its place over the head
    std::optional<Vec3> at;
    for (int frame = 0; frame < 30 * 4 && !(at = heartOnScreen(*hearty)); ++frame) {
        world.frames(1);
        watch.frame(world);
    }
    ASSERT_TRUE(at) << "the heart never came into view";
    engine::LogCapture log;
    const BigInt before = money();
    const int64_t held = VisitorMgr::Instance()->noShowCount;  // the tick that showed it
    engine::Input& input = world.runtime().input();
    input.push(engine::PointerEvent{engine::PointerEvent::Type::Down, 0, {at->x, at->y}});
    world.frames(1);
    input.push(engine::PointerEvent{engine::PointerEvent::Type::Up, 0, {at->x, at->y}});
    world.frames(1);
    watch.frame(world, hearty);
    EXPECT_TRUE(log.has("visitor clicked!"));
    EXPECT_FALSE(hearty->IsHeart());
    EXPECT_EQ(VisitorObjCtrl::HeartCount, 0);
    // The held payment and one more, doubled.
    EXPECT_EQ(money() - before, BigInt((held + 100) * 2));
    EXPECT_LT(world.runtime().time().time - shownAt, data->visitorHeartDisapperSec);

    // Through its countdown and the next hearts, nothing counts it off again; a heart shown
    // again before the old countdown ran out gets its whole time (HeartWatch checks both).
    for (int frame = 0; frame < 30 * 30; ++frame) {
        world.frames(1);
        watch.frame(world);
    }
    EXPECT_GE(watch.appeared, 3);
}

}  // namespace
}  // namespace lumenhall
