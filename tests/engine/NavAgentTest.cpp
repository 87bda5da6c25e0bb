#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SceneTestBed.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"

namespace {

using namespace engine;
using namespace enginetest;

struct NavAgentTest : SceneTestBed {
    NavSurface* floor = nullptr;

    void SetUp() override {
        SceneTestBed::SetUp();
        floor = &make("Floor").addComponent<NavSurface>();
    }

    NavAgent& agentAt(Vec3 at) {
        Object& walker = make("Walker");
        walker.transform().setPosition(at);
        auto& agent = walker.addComponent<NavAgent>();
        agent.speed = 2;
        agent.acceleration = 4;
        agent.angularSpeed = 360;
        return agent;
    }

    // Steps until the agent stands still at its path's end, for at most `seconds`.
    int walk(NavAgent& agent, float seconds) {
        int n = 0;
        for (; n < seconds * 30 && agent.remainingDistance() > agent.stoppingDistance; ++n) {
            frames(1);
            EXPECT_TRUE(floor->contains(agent.transform().position()))
                << "off the floor at frame " << n;
        }
        return n;
    }
};

void expectAt(const NavAgent& agent, Vec3 at) {
    const Vec3 p = agent.transform().position();
    EXPECT_NEAR(p.x, at.x, 1e-3f);
    EXPECT_NEAR(p.y, at.y, 1e-3f);
    EXPECT_NEAR(p.z, at.z, 1e-3f);
}

TEST_F(NavAgentTest, WalksToADestinationOnTheFloorSpeedingUpBrakingAndTurning) {
    floor->addRect({-8, -6}, {8, 6});
    NavAgent& agent = agentAt({0, 0, 0});
    ASSERT_TRUE(agent.setDestination({6, 0, 8}));  // z 8 is off the floor: (6, 0, 6)
    expectAt(agent, {0, 0, 0});
    EXPECT_NEAR(agent.remainingDistance(), std::sqrt(72.0f), 1e-4f);

    frames(1);  // one frame of acceleration from standing: 4 m/s² x 1/30 s
    EXPECT_NEAR(agent.velocity().length(), 4.0f / 30, 1e-4f);
    frames(30);
    EXPECT_NEAR(agent.velocity().length(), 2, 1e-4f);  // capped at its speed
    // Facing where it walks, 45 degrees from +z towards +x.
    EXPECT_NEAR(agent.transform().eulerAngles().y, 45, 1e-2f);

    const int taken = walk(agent, 10);
    // Half a second to reach full speed and as much to brake: 8.49 m at 2 m/s, plus 0.5 s
    // (less a little: the last couple of centimetres take a single step).
    EXPECT_NEAR((taken + 31) / 30.0f, std::sqrt(72.0f) / 2 + 0.5f, 0.15f);
    expectAt(agent, {6, 0, 6});
    EXPECT_FLOAT_EQ(agent.remainingDistance(), 0);
    frames(5);
    expectAt(agent, {6, 0, 6});
    EXPECT_FLOAT_EQ(agent.velocity().length(), 0);
}

TEST_F(NavAgentTest, ADestinationOffTheFloorBecomesItsClosestPoint) {
    floor->addRect({-8, -6}, {8, 6});
    struct Case {
        Vec3 target, reached;
    };
    for (Case c : {Case{{3, 0, 20}, {3, 0, 6}}, Case{{-17, 0, 0}, {-8, 0, 0}},
                   Case{{20, 0, -20}, {8, 0, -6}}, Case{{1, 5, 1}, {1, 0, 1}}}) {
        SCOPED_TRACE(c.target.x);
        NavAgent& agent = agentAt({0, 0, 0});
        ASSERT_TRUE(agent.setDestination(c.target));
        const Vec3 end = agent.destination();
        EXPECT_NEAR(end.x, c.reached.x, 1e-4f);
        EXPECT_NEAR(end.z, c.reached.z, 1e-4f);
        EXPECT_NEAR(agent.remainingDistance(), distance({0, 0, 0}, c.reached), 1e-4f);
        walk(agent, 20);
        expectAt(agent, c.reached);
        EXPECT_FLOAT_EQ(agent.remainingDistance(), 0);
        agent.object().destroy();
        frames(1);
    }
}

// An L of two pieces joined along part of an edge, and an island nothing joins.
TEST_F(NavAgentTest, FindsItsWayRoundACornerAndStopsShortOfAnIsland) {
    floor->addRect({0, 0}, {10, 2});
    floor->addPolygon({{10, 2}, {10, 10}, {8, 10}, {8, 2}});  // clockwise: turned round
    floor->addRect({20, 20}, {22, 22});
    NavAgent& agent = agentAt({1, 0, 1});

    ASSERT_TRUE(agent.setDestination({9, 0, 9}));
    // Taut round the inner corner (8, 2).
    ASSERT_EQ(agent.corners().size(), 2u);
    expectAt(agent, {1, 0, 1});
    EXPECT_NEAR(agent.corners()[0].x, 8, 1e-4f);
    EXPECT_NEAR(agent.corners()[0].z, 2, 1e-4f);
    EXPECT_NEAR(agent.remainingDistance(), 2 * std::sqrt(50.0f), 1e-3f);
    walk(agent, 20);
    expectAt(agent, {9, 0, 9});

    // The island cannot be reached: the closest point of the L is (10, 0, 10).
    ASSERT_TRUE(agent.setDestination({21, 0, 21}));
    EXPECT_NEAR(agent.destination().x, 10, 1e-4f);
    EXPECT_NEAR(agent.destination().z, 10, 1e-4f);
    walk(agent, 20);
    expectAt(agent, {10, 0, 10});
}

TEST_F(NavAgentTest, StopsShortByItsStoppingDistanceAndKeepsToTheFloorWhenPlacedOffIt) {
    floor->addRect({-8, -6}, {8, 6});
    NavAgent& agent = agentAt({-20, 3, 0});  // enabled off the floor: onto its edge
    expectAt(agent, {-8, 0, 0});
    agent.stoppingDistance = 1;
    ASSERT_TRUE(agent.setDestination({2, 0, 0}));
    walk(agent, 20);
    frames(10);
    expectAt(agent, {1, 0, 0});
    EXPECT_NEAR(agent.remainingDistance(), 1, 1e-3f);

    // Moved by something else: back onto the floor, and on to the same end from there.
    agent.stoppingDistance = 0;
    agent.transform().setPosition({0, 0, 30});
    frames(1);
    EXPECT_NEAR(agent.transform().position().z, 6, 0.1f);
    walk(agent, 20);
    expectAt(agent, {2, 0, 0});

    // Without a floor there is nowhere to go.
    floor->object().setActive(false);
    EXPECT_FALSE(agent.setDestination({0, 0, 0}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FLOAT_EQ(agent.remainingDistance(), 0);
}

}  // namespace
