/*
 * Drives the notification service through two fixtures. One steps a whole runtime on a hand-moved
 * clock and follows entries from the scheduled list to the displayed one. The other builds the
 * service directly on a scratch directory, destroys it and builds it again to see what its store
 * file carries over, including from damaged files planted beforehand. A channel has to be
 * registered before a send names it, or the notification is refused, and a due entry moves on a
 * runtime step or a direct deliverDue call.
 */
#include "engine/notification/LocalNotifications.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using namespace engine;

constexpr float kDt = 1.0f / 30.0f;
const DateTime kNoon = DateTime::fromCivil(2026, 3, 1, 12);

NotificationChannel channelNamed(std::string id) {
    NotificationChannel channel;
    channel.id = std::move(id);
    channel.name = "Reminders";
    channel.importance = 4;
    return channel;
}

Notification reminder(std::string title, DateTime fireTime) {
    Notification n;
    n.title = std::move(title);
    n.text = "Come back";
    n.smallIcon = "icon_0";
    n.largeIcon = "icon_1";
    n.fireTime = fireTime;
    n.number = 1;
    return n;
}

std::vector<std::string> titles(const std::vector<LocalNotifications::Entry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.notification.title);
    return out;
}

// A runtime on a clock that moves only when told, with one channel "0".
struct LocalNotificationsTest : ::testing::Test {
    Runtime rt;
    ManualClock* clock = nullptr;
    // Bound to the runtime's own service, so rt has to be declared above it: members are
    // initialised in declaration order.
    LocalNotifications& service = rt.notifications();

    void SetUp() override {
        auto manual = std::make_unique<ManualClock>(kNoon);
        // The raw pointer is taken before the move hands ownership to the runtime. It stays usable
        // for advance() as long as the runtime keeps this clock.
        clock = manual.get();
        rt.setClock(std::move(manual));
        service.registerChannel(channelNamed("0"));
    }
};

TEST_F(LocalNotificationsTest, ADueNotificationIsShownOnceAtItsTimeAndNotBefore) {
    std::vector<LocalNotifications::Entry> shown;
    service.setDeliveryHook([&](const LocalNotifications::Entry& e) { shown.push_back(e); });
    std::optional<int> id = service.send(reminder("test", kNoon.addSeconds(15)), "0");
    ASSERT_TRUE(id.has_value());

    clock->advance(14.999);
    // The step length does not count towards the fire time: 14.999 s plus a 1/30 s step would
    // already be past 15 s, yet nothing may be shown here.
    rt.step(kDt);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(service.displayed().empty());

    // Brings the clock to exactly 15 s, so a fire time equal to the present counts as due. The
    // five steps that follow, with the clock at rest, show that delivery happens once and is not
    // repeated on each frame.
    clock->advance(0.001);
    LogCapture log;
    for (int i = 0; i < 5; ++i) rt.step(kDt);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, *id);
    EXPECT_EQ(shown[0].channelId, "0");
    EXPECT_EQ(shown[0].notification.title, "test");
    EXPECT_TRUE(service.scheduled().empty());
    ASSERT_EQ(service.displayed().size(), 1u);
    EXPECT_EQ(service.displayed()[0].id, *id);
    EXPECT_TRUE(log.lines().empty());  // the hook showed it
}

TEST_F(LocalNotificationsTest, WithoutAHookEachDueNotificationIsOneLogLineInFireTimeOrder) {
    service.send(reminder("later", kNoon.addSeconds(20)), "0");
    service.send(reminder("first", kNoon.addSeconds(10)), "0");
    service.send(reminder("second", kNoon.addSeconds(10)), "0");  // same time: order sent
    service.send(reminder("tomorrow", kNoon.addSeconds(86400)), "0");
    // One jump past several fire times: the entries at 10 s and 20 s all come due in the same
    // step, sorted by fire time although "later" was sent first, while the one at 86400 s stays
    // scheduled.
    clock->advance(30);
    LogCapture log;
    rt.step(kDt);
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0].text, "Notification \"first\": Come back");
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.lines()[1].text, "Notification \"second\": Come back");
    EXPECT_EQ(log.lines()[2].text, "Notification \"later\": Come back");
    EXPECT_EQ(titles(service.displayed()), (std::vector<std::string>{"first", "second", "later"}));
    EXPECT_EQ(titles(service.scheduled()), std::vector<std::string>{"tomorrow"});
}

TEST_F(LocalNotificationsTest, ANotificationOnAnUnregisteredChannelIsDroppedWithAnError) {
    LogCapture log;
    // The fire time is already reached, so had the entry been kept, the step below would display
    // it. The empty displayed list therefore proves it was dropped and not merely left waiting.
    EXPECT_FALSE(service.send(reminder("lost", kNoon), "7").has_value());
    EXPECT_TRUE(
        log.has("Local notifications: \"lost\" is dropped: no channel \"7\" is registered"));
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(service.scheduled().empty());
    rt.step(kDt);
    EXPECT_TRUE(service.displayed().empty());
}

TEST_F(LocalNotificationsTest, EachCancelEmptiesItsOwnListOnly) {
    service.send(reminder("shown", kNoon), "0");
    service.send(reminder("waiting", kNoon.addSeconds(60)), "0");
    rt.step(kDt);
    service.cancelAllDisplayed();
    EXPECT_TRUE(service.displayed().empty());
    EXPECT_EQ(titles(service.scheduled()), std::vector<std::string>{"waiting"});

    // Moves "waiting" to the displayed list, then "again" refills the scheduled one, so that both
    // lists hold something when the second cancel runs.
    clock->advance(60);
    rt.step(kDt);
    service.send(reminder("again", kNoon.addSeconds(3600)), "0");
    service.cancelAllScheduled();
    EXPECT_TRUE(service.scheduled().empty());
    EXPECT_EQ(titles(service.displayed()), std::vector<std::string>{"waiting"});
}

// The data directory of a device whose service is stopped and started again.
struct StoredNotificationsTest : ::testing::Test {
    lumenhall::testing::TempDir scratch{"notifications"};
    fs::path dir = scratch.path();

    // Plays one start of the application: a new service on the same directory, with its channel
    // registered afresh. Tests that call it twice read back what the earlier service left in the
    // file.
    std::unique_ptr<LocalNotifications> boot() {
        auto service = std::make_unique<LocalNotifications>();
        service->keepIn(dir);
        service->registerChannel(channelNamed("0"));
        return service;
    }
    void writeStore(const std::string& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the bytes are on file before boot() runs. Binary mode keeps them exactly as given.
        std::ofstream(dir / LocalNotifications::fileName, std::ios::binary | std::ios::trunc)
            << bytes;
    }
};

TEST_F(StoredNotificationsTest, ScheduledAndShownNotificationsSurviveARestartWithEveryField) {
    int firstId = 0;
    {
        auto service = boot();
        // The quarter second checks that the stored time keeps fractions, and the Japanese title
        // and text check that non-ASCII characters come back unchanged.
        Notification reminderIn = reminder("ルーメンホール", kNoon.addSeconds(86400.25));
        reminderIn.text = "戻ってきてね";
        firstId = *service->send(reminderIn, "0");
        service->send(reminder("shown", kNoon), "0");
        // There is no runtime here to step, so delivery is called directly with the time. "shown"
        // is due at noon and moves to the displayed list; the other entry is a day ahead and stays
        // scheduled.
        service->deliverDue(kNoon);
    }
    auto service = boot();
    ASSERT_EQ(service->scheduled().size(), 1u);
    const LocalNotifications::Entry& kept = service->scheduled()[0];
    EXPECT_EQ(kept.id, firstId);
    EXPECT_EQ(kept.channelId, "0");
    EXPECT_EQ(kept.notification.title, "ルーメンホール");
    EXPECT_EQ(kept.notification.text, "戻ってきてね");
    EXPECT_EQ(kept.notification.smallIcon, "icon_0");
    EXPECT_EQ(kept.notification.largeIcon, "icon_1");
    EXPECT_EQ(kept.notification.fireTime, kNoon.addSeconds(86400.25));
    EXPECT_EQ(kept.notification.number, 1);
    EXPECT_EQ(titles(service->displayed()), std::vector<std::string>{"shown"});

    // Ids stay unique across runs, and what is cancelled stays cancelled.
    int next = *service->send(reminder("next", kNoon), "0");
    // "shown" was the last one sent before the restart, so its id is the highest the first service
    // gave out. A counter starting over would fall back to ids already in use.
    EXPECT_GT(next, service->displayed()[0].id);
    service->cancelAllScheduled();
    service->cancelAllDisplayed();
    // boot() completes before the assignment destroys the old service, so anything the old one
    // wrote only in its destructor would come after the new one was pointed at the directory.
    service = boot();
    EXPECT_TRUE(service->scheduled().empty());
    EXPECT_TRUE(service->displayed().empty());
}

struct DamagedStore {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores, as GoogleTest requires.
    const char* name;
    std::string bytes;
    std::vector<std::string> readable;  // titles of the scheduled entries still read
    const char* error;                  // a fragment of the error logged
};

class DamagedStoreTest : public StoredNotificationsTest,
                         public ::testing::WithParamInterface<DamagedStore> {};

TEST_P(DamagedStoreTest, ReadsWhatItCanAndSaysWhatItCannot) {
    writeStore(GetParam().bytes);
    LogCapture log;
    auto service = boot();
    EXPECT_EQ(titles(service->scheduled()), GetParam().readable);
    EXPECT_TRUE(service->displayed().empty());
    ASSERT_GE(log.countContaining(GetParam().error), 1) << GetParam().name;
    // Even a harmless Info line logged while loading would fail the test: a damaged store may
    // produce errors and nothing milder.
    for (const LogLine& line : log.lines()) EXPECT_EQ(line.level, LogLevel::Error);

    // The service goes on, and what it takes now is kept.
    service->send(reminder("after", kNoon.addSeconds(7 * 86400)), "0");
    service = boot();
    std::vector<std::string> expected = GetParam().readable;
    expected.push_back("after");
    EXPECT_EQ(titles(service->scheduled()), expected);
}

// A complete entry, due one day after kNoon. The damaged-store test never calls deliverDue, so it
// stays in the scheduled list.
const char* kGood = R"({"id":4,"channel":"0","title":"good","text":"t","smallIcon":"icon_0",)"
                    R"("largeIcon":"icon_1","fireTime":"2026-03-02 12:00:00.000","number":1})";

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStoreTest,
    ::testing::Values(
        DamagedStore{"Torn",
                     R"({"nextId":3,"scheduled":[{"id":1,"chan)",
                     {},
                     "localNotifications.json does not parse"},
        DamagedStore{"NotAnObject", "[1,2,3]", {}, "is not a JSON object"},
        DamagedStore{"ListIsNotAList", R"({"scheduled":5})", {}, "\"scheduled\" in"},
        DamagedStore{"BadFireTime",
                     (std::string(R"({"scheduled":[)") + kGood +
                      R"(,{"id":2,"channel":"0","title":"bad","text":"t","smallIcon":"",)"
                      R"("largeIcon":"","fireTime":"yesterday","number":1}]})"),
                     {"good"},
                     "fireTime is not a local date and time"},
        DamagedStore{
            "MissingField", R"({"scheduled":[{"id":2,"title":"no channel"}]})", {}, "is dropped"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
