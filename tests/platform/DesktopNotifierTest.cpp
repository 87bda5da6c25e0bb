/*
 * Checks how the desktop notifier finds notify-send, hands it a notification and reports a
 * failure, using a small shell script in place of the real program. Each test writes the script
 * into its own temporary directory. Those that show a notification pass the script's path to a
 * notifier, call show() and then wait for idle(), because the program may still be running when
 * show() returns. What the script received comes back through a file, and what went wrong through
 * the captured log.
 */
#include "platform/DesktopNotifier.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A directory with a stand-in "notify-send" that records its arguments, NUL-separated.
struct DesktopNotifierTest : ::testing::Test {
    lumenhall::testing::TempDir scratch{"notify"};
    fs::path dir = scratch.path();

    void SetUp() override { fs::create_directory(dir / "bin"); }

    // The stream is a temporary, closed at the end of its statement, so the script is complete
    // before its mode is set. A second call overwrites the same file and sets its mode anew.
    fs::path program(const std::string& body, bool executable = true) {
        fs::path path = dir / "bin" / "notify-send";
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path.c_str(), executable ? 0755 : 0644);
        return path;
    }
    // Splitting at NUL keeps line breaks inside an argument. The closing NUL adds no empty entry,
    // and a missing file gives an empty list.
    std::vector<std::string> recorded() {
        std::ifstream in(dir / "args", std::ios::binary);
        std::vector<std::string> args;
        for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
        return args;
    }
    // Waits up to about 10 s, 1000 steps of 10 ms. A failed ASSERT leaves only this helper, and
    // the test itself goes on.
    static void waitUntilIdle(platform::DesktopNotifier& notifier) {
        for (int i = 0; i < 1000 && !notifier.idle(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(notifier.idle()) << "notify-send did not end";
    }
};

TEST_F(DesktopNotifierTest, FindsOnlyAnExecutableNotifySendInAnAbsoluteDirectory) {
    const std::string bin = (dir / "bin").string();
    EXPECT_EQ(platform::DesktopNotifier::findProgram(""), std::nullopt);
    program("exit 0", false);
    EXPECT_EQ(platform::DesktopNotifier::findProgram(bin), std::nullopt);
    fs::path found = program("exit 0");
    // A directory that doesn't exist and an empty entry are passed over, and the search goes on to
    // the next one.
    EXPECT_EQ(platform::DesktopNotifier::findProgram("/nonexistent::" + bin), found);
    // A relative entry would run whatever the working directory holds.
    const fs::path before = fs::current_path();
    // From here "bin" does lead to an executable notify-send, so only its being relative can rule
    // it out. The working directory belongs to the whole process and is put back afterwards.
    fs::current_path(dir);
    EXPECT_EQ(platform::DesktopNotifier::findProgram("bin:."), std::nullopt);
    fs::current_path(before);
}

TEST_F(DesktopNotifierTest, TextsReachTheProgramAsArgumentsNeverThroughAShell) {
    // printf repeats its format for each argument, ending each with a NUL. The rename at the end
    // makes the file appear only once it is complete.
    fs::path path =
        program("printf '%s\\0' \"$@\" > '" + (dir / "args.tmp").string() + "' && mv '" +
                (dir / "args.tmp").string() + "' '" + (dir / "args").string() + "'");
    platform::DesktopNotifier notifier(path, "Lumenhall");
    engine::LocalNotifications::Entry entry;
    // A title that looks like an option must arrive as plain text, which is why "--" is expected
    // before it. The text below would create the file "ran" if a shell ever expanded it.
    entry.notification.title = "--urgency=critical";
    entry.notification.text =
        "$(touch " + (dir / "ran").string() + "); `id` 'q' \"d\" \\\nsecond line";
    engine::LogCapture log;
    notifier.show(entry);
    waitUntilIdle(notifier);

    EXPECT_EQ(recorded(),
              (std::vector<std::string>{"--app-name=Lumenhall", "--", entry.notification.title,
                                        entry.notification.text}));
    EXPECT_FALSE(fs::exists(dir / "ran"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DesktopNotifierTest, ANotificationTheProgramCouldNotShowGoesToTheLog) {
    platform::DesktopNotifier notifier(program("exit 3"), "Lumenhall");
    engine::LocalNotifications::Entry entry;
    entry.notification.title = "Lumenhall";
    entry.notification.text = "Come back";
    engine::LogCapture log;
    notifier.show(entry);
    waitUntilIdle(notifier);
    // A non-zero exit status counts as not shown: the log gets the reason and then the
    // notification's own title and text, so the message isn't lost.
    EXPECT_TRUE(log.has("Desktop notification not shown: notify-send ended with exit status 3"));
    EXPECT_TRUE(log.has("Notification \"Lumenhall\": Come back"));
}

}  // namespace
