/*
 * Checks the scripted-input parser and its player, then the letterbox geometry, the raster thread
 * count and the frame-time percentiles. Script text goes through InputScript::parse, which gives
 * either a script with its events in time order or an empty result with the reason in the caller's
 * error string. A ScriptPlayer then hands those events out as the clock moves forward. The
 * table-driven tests print the failing case with each expectation, so a broken row can be found
 * from the output.
 */
#include "platform/InputScript.h"

#include <gtest/gtest.h>

#include "platform/FrameStats.h"
#include "platform/sdl/SdlWindow.h"

namespace platform {
namespace {

TEST(InputScript, ReadsEveryKindOfEventInOrder) {
    std::string error;
    auto script = InputScript::parse(
        "# a tap, a drag, the wheel, a pinch and a key\n"
        "0.5 press 540 960\n"
        "0.6 move 600 900   # dragging\n"
        "\n"
        "0.7 release 600 900\n"
        "1 wheel -2\n"
        "1.5 pinch 0.5\n"
        "2 key space\n"
        "3 quit\n",
        error);
    ASSERT_TRUE(script) << error;
    // Nine lines of text give seven events, since the comment line and the blank line add none.
    // The assertion is fatal because the loop below indexes events 0 to 6 unchecked.
    ASSERT_EQ(script->events.size(), 7u);
    using K = ScriptEvent::Kind;
    const K kinds[] = {K::Press, K::Move, K::Release, K::Wheel, K::Pinch, K::Key, K::Quit};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(script->events[i].kind, kinds[i]) << i;
    EXPECT_DOUBLE_EQ(script->events[1].at, 0.6);
    EXPECT_FLOAT_EQ(script->events[1].x, 600);
    EXPECT_FLOAT_EQ(script->events[1].y, 900);
    EXPECT_FLOAT_EQ(script->events[3].amount, -2);
    EXPECT_FLOAT_EQ(script->events[4].amount, 0.5f);
    EXPECT_EQ(script->events[5].key, "space");
    EXPECT_EQ(script->events[5].keyCode, engine::Key::Space);
    // Line numbers count comment and blank lines too: the release is the third event but stands on
    // the fifth line.
    EXPECT_EQ(script->events[2].line, 5);
}

TEST(InputScript, NamesTheFirstBadLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Several rows guard against lenient parsing. "nan" compares false with everything, so a plain
    // "less than zero" test would let it through. "f01" would become F1 if its digits were simply
    // read as a number, and "ab" must not match on its first letter.
    const Case cases[] = {
        {"press 1 2", "line 1: expected the time in seconds first"},
        {"-1 press 1 2", "line 1: expected the time in seconds first"},
        {"1 tap 1 2", "line 1: unknown event \"tap\""},
        {"1 press 1", "line 1: press wants 2 number(s)"},
        {"1 press 1 x", "line 1: press wants 2 number(s)"},
        {"1 press 1 2 3", "line 1: unexpected \"3\" at the end"},
        {"2 press 1 2\n1 release 1 2", "line 2: events must be in time order"},
        {"1 pinch 0", "line 1: pinch wants a factor > 0"},
        {"1 key", "line 1: key wants a key name"},
        {"1 key ctrl", "line 1: no key \"ctrl\""},
        {"1 key f13", "line 1: no key \"f13\""},
        {"1 key f01", "line 1: no key \"f01\""},
        {"1 key ab", "line 1: no key \"ab\""},
        {"1", "line 1: expected an event after the time"},
        {"nan press 1 2", "line 1: expected the time in seconds first"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(InputScript, KeysGoBySdlNamesInAnyCase) {
    struct Case {
        const char* name;
        engine::Key key;
    };
    const Case cases[] = {
        {"a", engine::Key::A},
        {"Z", engine::Key::Z},
        {"0", engine::Key::Digit0},
        {"7", engine::Key::Digit7},
        {"F1", engine::Key::F1},
        {"f12", engine::Key::F12},
        {"Escape", engine::Key::Escape},
        {"return", engine::Key::Return},
        {"BACKSPACE", engine::Key::Backspace},
        {"left", engine::Key::Left},
    };
    for (const Case& c : cases) {
        std::string error;
        // The prefix makes each name a complete one-event script, so events[0] below is the key
        // under test.
        auto script = InputScript::parse(std::string("1 key ") + c.name, error);
        ASSERT_TRUE(script) << c.name << ": " << error;
        EXPECT_EQ(script->events[0].keyCode, c.key) << c.name;
    }
}

TEST(InputScript, PlayerHandsOutDueEventsOnce) {
    std::string error;
    // Two events share 0.5, which the parser accepts: only a time earlier than the one before it
    // is out of order.
    auto script = InputScript::parse("0 press 1 1\n0.5 release 1 1\n0.5 key a\n2 quit\n", error);
    ASSERT_TRUE(script);
    ScriptPlayer player(*script);
    // due(t) returns the events up to and including t that no earlier call returned. The press at
    // 0 is therefore not repeated at 0.4, both events at 0.5 come together, and the quit at 2
    // still arrives when the clock jumps to 10.
    EXPECT_EQ(player.due(0.0).size(), 1u);
    EXPECT_EQ(player.due(0.4).size(), 0u);
    EXPECT_EQ(player.due(0.5).size(), 2u);
    EXPECT_FALSE(player.finished());
    EXPECT_EQ(player.due(10).size(), 1u);
    EXPECT_TRUE(player.finished());
}

TEST(InputScript, MissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(InputScript::load("/nonexistent/script.txt", error));
    EXPECT_EQ(error, "cannot read /nonexistent/script.txt");
}

TEST(Letterbox, KeepsNineBySixteenCentred) {
    struct Case {
        int w, h;
        Viewport expected;
    };
    // The view takes the largest 9:16 area and splits the spare space evenly. A height of 960
    // allows a width of 960 * 9 / 16 = 540, so a 1080-wide window leaves 540 spare, 270 on each
    // side. A zero width must give an empty view.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      // exact
        {1080, 960, {270, 0, 540, 960}},   // too wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},   // too tall: bars top and bottom
        {1080, 1920, {0, 0, 1080, 1920}},  // high-DPI drawable of the default window
        {0, 960, {0, 0, 0, 0}},            // minimised
    };
    for (const Case& c : cases) {
        Viewport v = letterbox(c.w, c.h);
        EXPECT_EQ(v.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_EQ(v.height, c.expected.height) << c.w << "x" << c.h;
    }
}

TEST(SoftwareRaster, ThreadsFollowTheWindowsPixelsWithinTheCores) {
    struct Case {
        int w, h, cores, threads;
    };
    // The count grows with the pixel area from two threads at 540x960. 720x1280 has about 1.78
    // times the pixels, which gives 3.56 and so four threads; 1080x1920 has four times, which
    // gives eight. The core limit comes last and beats the minimum of two, as the single-core row
    // shows.
    const Case cases[] = {
        {540, 960, 15, 2},    // the default window: two
        {720, 1280, 15, 4},   // 1.8 times the pixels
        {1080, 1920, 15, 8},  // four times: the most
        {2160, 3840, 15, 8},  // never more than eight
        {1080, 1920, 2, 2},   // never more than the cores the game may use
        {540, 960, 1, 1},
        {0, 0, 4, 2},         // a window not sized yet
    };
    for (const Case& c : cases) {
        EXPECT_EQ(softwareRasterThreads(c.w, c.h, c.cores), c.threads)
            << c.w << "x" << c.h << " on " << c.cores;
    }
}

TEST(FrameStats, NearestRankPercentiles) {
    FrameStats stats;
    EXPECT_EQ(stats.percentiles().frames, 0);
    // Feeding the values in falling order means the ranks come out right only if they are taken by
    // size, not by arrival.
    for (int i = 100; i >= 1; --i) stats.add(i);  // 1..100 ms, in any order
    FramePercentiles p = stats.percentiles();
    EXPECT_EQ(p.frames, 100);
    // Nearest rank picks a recorded value: the 50th of 100 is 50, where averaging the middle pair
    // would give 50.5.
    EXPECT_DOUBLE_EQ(p.median, 50);
    EXPECT_DOUBLE_EQ(p.p95, 95);
    EXPECT_DOUBLE_EQ(p.p99, 99);
    EXPECT_DOUBLE_EQ(p.max, 100);
    EXPECT_EQ(formatPercentiles(p),
              "frames 100: median 50.00 ms, p95 95.00 ms, p99 99.00 ms, max 100.00 ms");
}

}  // namespace
}  // namespace platform
