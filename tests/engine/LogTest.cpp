/*
 * Checks where log lines go and how levels are named. A line reaches captures and sinks with its
 * level, while stderr takes it only from the set threshold up. The threshold and the sinks outlive
 * a test, so they are put back.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

TEST(Log, CaptureSeesLinesInOrderWithTheirLevel) {
    LogCapture capture;
    Log::info("first");
    Log::error("second");
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0].text, "first");
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Info);
    EXPECT_EQ(capture.lines()[1].level, LogLevel::Error);
    EXPECT_EQ(capture.countContaining("sec"), 1);
}

// The stderr level keeps the lower lines off the terminal; the sinks still see every line.
TEST(Log, StderrShowsOnlyLinesFromItsLevelUp) {
    const LogLevel before = Log::stderrLevel();
    std::vector<engine::LogLine> seen;
    int sink = Log::addSink([&](const engine::LogLine& line) { seen.push_back(line); });
    Log::setStderrLevel(LogLevel::Warn);
    testing::internal::CaptureStderr();
    Log::debug("chatter");
    Log::info("state");
    Log::warn("odd");
    Log::error("broken");
    std::string err = testing::internal::GetCapturedStderr();
    // Restored ahead of the checks: a failing ASSERT_EQ returns at once and would leave behind a
    // sink that refers to the local vector.
    Log::setStderrLevel(before);
    Log::removeSink(sink);
    EXPECT_EQ(err, "W odd\nE broken\n");
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].level, LogLevel::Debug);
    EXPECT_EQ(seen[2].level, LogLevel::Warn);
}

TEST(Log, LevelNamesReadBackAndNothingElseParses) {
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warn, LogLevel::Error}) {
        EXPECT_EQ(engine::parseLogLevel(engine::logLevelName(level)), level);
    }
    // Matching is exact: capitals, longer or shorter forms and a trailing space are all refused.
    for (const char* bad : {"", "Info", "warning", "err", "info "}) {
        EXPECT_FALSE(engine::parseLogLevel(bad)) << bad;
    }
}
