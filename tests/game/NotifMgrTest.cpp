// The comeback reminder: one channel, a reminder a day ahead each time the game goes to the
// background, and every reminder cancelled when the player comes back or starts again.

#include "engine/core/Runtime.h"
#include "game/services/NotifMgr.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/notification/LocalNotifications.h"
#include "game/master/MstMgr.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using testing::GameWorld;

engine::LocalNotifications& service(GameWorld& world) {
    return world.runtime().notifications();
}

TEST(NotifMgr, TheGamesChannelIsRegisteredBeforeTheFirstFrame) {
    GameWorld world;
    world.runtime().scenes().setLoadFrames("UI", 5);  // the game itself starts later
    world.runtime().scenes().loadScene("Main");
    world.frames(1);
    ASSERT_FALSE(world.started());
    const engine::NotificationChannel* channel = service(world).channel("0");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->name, "Default ChannelName");
    EXPECT_EQ(channel->description, "Channel Description");
    EXPECT_EQ(channel->importance, 4);
    EXPECT_FALSE(channel->canBypassDnd || channel->canShowBadge || channel->enableLights ||
                 channel->enableVibration);
    EXPECT_EQ(channel->lockScreenVisibility, 0);
    EXPECT_TRUE(channel->vibrationPattern.empty());
}

struct Absence {
    const char* name;
    double seconds;  // away after the second report of going to the background
    int shown;       // reminders the device showed before the player came back
};

class TwoBackgroundings : public ::testing::TestWithParam<Absence> {};

TEST_P(TwoBackgroundings, ScheduleTwoRemindersAndComingBackCancelsBoth) {
    GameWorld world;
    world.start();
    const engine::DateTime firstAway = world.clock().now();
    world.runtime().app().setPaused(true);
    world.clock().advance(60);
    world.runtime().app().paused.emit(true);  // the device reports going away again
    const engine::DateTime secondAway = world.clock().now();

    const auto& scheduled = service(world).scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    const std::string body = MstMgr::Instance()->GetText("push_comeback");
    const engine::DateTime fireTimes[] = {firstAway.addSeconds(86400),
                                          secondAway.addSeconds(86400)};
    for (int i = 0; i < 2; ++i) {
        const engine::LocalNotifications::Entry& entry = scheduled[i];
        EXPECT_EQ(entry.channelId, "0");
        EXPECT_EQ(entry.notification.title, "Lumenhall");
        EXPECT_EQ(entry.notification.text, body);
        EXPECT_EQ(entry.notification.smallIcon, "icon_0");
        EXPECT_EQ(entry.notification.largeIcon, "icon_1");
        EXPECT_EQ(entry.notification.fireTime, fireTimes[i]);
        EXPECT_EQ(entry.notification.number, 1);
    }

    engine::LogCapture log;
    world.clock().advance(GetParam().seconds);
    world.frames(2);
    EXPECT_EQ(log.count("Notification \"Lumenhall\": " + body), GetParam().shown);
    EXPECT_EQ(service(world).displayed().size(), static_cast<std::size_t>(GetParam().shown));

    world.runtime().app().setPaused(false);
    EXPECT_TRUE(service(world).scheduled().empty());
    EXPECT_TRUE(service(world).displayed().empty());
}

INSTANTIATE_TEST_SUITE_P(Away, TwoBackgroundings,
                         ::testing::Values(Absence{"AnHour", 3600, 0},
                                           Absence{"BetweenTheTwo", 86400 - 30, 1},
                                           Absence{"TwoDays", 2 * 86400, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

struct ClosedFor {
    const char* name;
    double seconds;
    int shownAtStart;  // a reminder due while closed is shown as the next run begins
};

class NextStart : public ::testing::TestWithParam<ClosedFor> {};

TEST_P(NextStart, CancelsTheReminderTheLastRunLeft) {
    GameWorld world;
    world.start();
    world.restart();  // goes to the background, quits: the reminder stays with the device
    ASSERT_EQ(service(world).scheduled().size(), 1u);

    world.clock().advance(GetParam().seconds);
    engine::LogCapture log;
    world.start();
    ASSERT_TRUE(world.started());
    EXPECT_TRUE(service(world).scheduled().empty());
    EXPECT_TRUE(service(world).displayed().empty());

    world.clock().advance(2 * 86400);  // the cancelled reminder never turns up later
    world.frames(2);
    EXPECT_EQ(log.countContaining("Notification \"Lumenhall\""), GetParam().shownAtStart);
}

INSTANTIATE_TEST_SUITE_P(Closed, NextStart,
                         ::testing::Values(ClosedFor{"AnHour", 3600, 0},
                                           ClosedFor{"TwoDays", 2 * 86400, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace lumenhall
