// The development log widgets: lines shown one at a time at their pace, the pace
// quickening under a backlog, the history of five, the slides, and overwriting.
// Each test builds the real widget on a screen canvas of a bare runtime and steps
// it 1/30 s at a time.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/debug/LogPnlCtrl.h"
#include "game/debug/LogTextImpl.h"
#include "game/debug/LogWidgets.h"

namespace lumenhall {
namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr float kEps = 1e-4f;
using History = std::array<std::string, 5>;

struct LogWorld {
    LogWorld() {
        rt.scenes().registerScene("Debug", [](engine::Scene&) {});
        rt.scenes().loadScene("Debug");
        rt.step(kFrame);
        rt.screen().width = 540;
        rt.screen().height = 960;
        canvas = &rt.scenes().findLoaded("Debug")->createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.step(kFrame);
    }

    engine::Runtime rt{1};
    engine::Object* canvas = nullptr;
};

float outQuad(float t) {
    return 1 - (1 - t) * (1 - t);
}
float outCubic(float t) {
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

// What the tests need of either widget.
struct Widget {
    std::function<void(const std::string&)> log;
    std::function<const std::string&()> newest;  // the newest-line label
    std::function<const std::string&()> older;   // the older-lines label
    std::function<bool()> working;
    std::function<const History&()> history;
};

Widget panel(LogPnlCtrl& c) {
    return {[&c](const std::string& s) { c.Log(s); }, [&c]() -> auto& {return c.newLogText->text();
}
, [&c]() -> auto& {
    return c.oldLogText->text();
}
, [&c] { return c.isWorking; }, [&c]() -> auto& {
    return c.logStrList;
}
};  // namespace
}  // namespace lumenhall
Widget text(LogTextImpl& c) {
    return {[&c](const std::string& s) { c.Log(s); }, [&c]() -> auto& {return c.newLogText->text();
}
, [&c]() -> auto& {
    return c.oldLogText->text();
}
, [&c] { return c.isWorking; }, [&c]() -> auto& {
    return c.logStrList;
}
}
;
}

enum class Kind { Panel, Text };

Widget build(LogWorld& w, Kind kind) {
    return kind == Kind::Panel ? panel(buildLogPnl(*w.canvas)) : text(buildLogText(*w.canvas));
}

struct PaceCase {
    const char* name;
    Kind kind;
    int lines;                 // logged in one frame: "L0", "L1", ...
    std::vector<int> shownAt;  // frame each line first shows as the newest
    int idleAt;                // first frame the widget is idle again
    History history;
    std::string older;
};

void PrintTo(const PaceCase& c, std::ostream* os) {
    *os << c.name;
}

class LogPace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(LogPace, LinesLoggedTogetherShowOneAtATimeQuickerWhileMoreThanFiveWait) {
    const PaceCase& c = GetParam();
    LogWorld w;
    Widget widget = build(w, c.kind);
    for (int i = 0; i < c.lines; ++i) widget.log("L" + std::to_string(i));

    // The first line shows inside the call; each later one in the frame its pause ends.
    std::vector<int> shownAt{0};
    std::string last = widget.newest();
    EXPECT_EQ(last, "L0");
    int idleAt = -1;
    for (int frame = 1; frame <= c.idleAt + 30 && idleAt < 0; ++frame) {
        w.frames(1);
        if (widget.newest() != last) {
            last = widget.newest();
            EXPECT_EQ(last, "L" + std::to_string(shownAt.size())) << "frame " << frame;
            shownAt.push_back(frame);
        }
        if (!widget.working()) idleAt = frame;
    }
    EXPECT_EQ(shownAt, c.shownAt);
    EXPECT_EQ(idleAt, c.idleAt);
    EXPECT_EQ(widget.history(), c.history);
    EXPECT_EQ(widget.older(), c.older);
}

// Panel: pause logSpd (0.2 s, 6 frames), 0.05 s while more than five lines wait (the
// one taken included): due every 1.5 frames, so shown every second frame.
// Text: the same with 0.3 s (9 frames).
INSTANTIATE_TEST_SUITE_P(
    Widgets, LogPace,
    ::testing::Values(
        PaceCase{"PanelThreeLines",
                 Kind::Panel,
                 3,
                 {0, 6, 12},
                 18,
                 {"L2", "L1", "L0", "", ""},
                 "\n\nL0\nL1"},
        // Nine wait when the task wakes: the next four (nine to six waiting) go at the quick
        // pace, the last five at the steady one; the oldest five lines have left the history.
        PaceCase{"PanelBacklog",
                 Kind::Panel,
                 10,
                 {0, 6, 8, 10, 12, 14, 20, 26, 32, 38},
                 44,
                 {"L9", "L8", "L7", "L6", "L5"},
                 "L5\nL6\nL7\nL8"},
        PaceCase{"TextThreeLines",
                 Kind::Text,
                 3,
                 {0, 9, 18},
                 27,
                 {"L2", "L1", "L0", "", ""},
                 "\n\nL0\nL1\n"},
        PaceCase{"TextBacklog",
                 Kind::Text,
                 10,
                 {0, 9, 11, 13, 15, 17, 26, 35, 44, 53},
                 62,
                 {"L9", "L8", "L7", "L6", "L5"},
                 "L5\nL6\nL7\nL8\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LogTextImpl, PaceIsSetBeforeEachLineFromTheQueue) {
    LogWorld w;
    LogTextImpl& log = buildLogText(*w.canvas);
    log.logSpd = 1;  // rewritten before every line
    log.Log("first");
    EXPECT_FLOAT_EQ(log.logSpd, 0.3f);
    for (int i = 0; i < 6; ++i) log.Log("more");
    w.frames(9);  // six waiting when the task wakes
    EXPECT_FLOAT_EQ(log.logSpd, 0.05f);
    w.frames(2);  // five
    EXPECT_FLOAT_EQ(log.logSpd, 0.3f);
}

struct DirectionCase {
    const char* name;
    bool bottomToTop;
    std::string older;  // after A, B, C
};

void PrintTo(const DirectionCase& c, std::ostream* os) {
    *os << c.name;
}

class LogPnlDirection : public ::testing::TestWithParam<DirectionCase> {};

float centreY(const engine::RectTransform& rect) {
    engine::Vec3 c[4];
    rect.worldCorners(c);
    return (c[0].y + c[2].y) / 2;
}

TEST_P(LogPnlDirection, OlderLinesReadInTheGrowthDirectionWithAPlateEachNextToTheNewest) {
    const DirectionCase& c = GetParam();
    LogWorld w;
    LogPnlCtrl& log = buildLogPnl(*w.canvas, c.bottomToTop);
    EXPECT_EQ(log.BottomToTop, c.bottomToTop);
    ASSERT_EQ(log.oldLogBgImgs.size(), 4u);
    EXPECT_FALSE(log.newLogPnl->object().activeSelf());
    for (const auto& plate : log.oldLogBgImgs) EXPECT_FALSE(plate->activeSelf());

    log.Log("A");
    log.Log("B");
    log.Log("C");
    EXPECT_TRUE(log.newLogPnl->object().activeSelf());
    EXPECT_EQ(log.oldLogText->text(), "\n\n\n");  // four empty rows before any older line
    w.frames(12);
    EXPECT_EQ(log.newLogText->text(), "C");
    EXPECT_EQ(log.oldLogText->text(), c.older);
    std::vector<bool> plates;
    for (const auto& plate : log.oldLogBgImgs) plates.push_back(plate->activeSelf());
    EXPECT_EQ(plates, (std::vector<bool>{true, true, false, false}));

    // The newest line is at the end the log grows from, and plate 0 is the row next to it.
    w.frames(6);  // slides over
    const float sign = c.bottomToTop ? 1 : -1;
    const float newest = centreY(*log.newLogPnl);
    EXPECT_GT(sign * (centreY(*log.oldLogPnl) - newest), 0);
    float previous = newest;
    for (const auto& plate : log.oldLogBgImgs) {
        float y = centreY(*plate->getComponent<engine::RectTransform>());
        EXPECT_GT(sign * (y - previous), 0);
        previous = y;
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, LogPnlDirection,
                         ::testing::Values(DirectionCase{"BottomToTop", true, "\n\nA\nB"},
                                           DirectionCase{"TopToBottom", false, "B\nA\n\n"}),
                         [](const auto& p) { return std::string(p.param.name); });

struct SlideCase {
    const char* name;
    Kind kind;
    int frames;  // of one slide
    engine::Vec2 from, rest;
    bool alongX;
    float (*curve)(float);
};

engine::RectTransform& slidingRect(LogWorld& w, Kind kind, Widget& widget, bool alongX) {
    if (kind == Kind::Panel) {
        LogPnlCtrl& log = buildLogPnl(*w.canvas);
        widget = panel(log);
        return alongX ? *log.newLogPnl : *log.oldLogPnl;
    }
    LogTextImpl& log = buildLogText(*w.canvas);
    widget = text(log);
    return *log.oldLogText->rectTransform();
}

void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << c.name;
}

class LogSlide : public ::testing::TestWithParam<SlideCase> {};

TEST_P(LogSlide, SlidesIntoPlaceAndRestartsFromItsOffsetForTheNextLine) {
    const SlideCase& c = GetParam();
    LogWorld w;
    Widget widget;
    engine::RectTransform& rect = slidingRect(w, c.kind, widget, c.alongX);
    EXPECT_NEAR(rect.anchoredPosition().x, c.rest.x, kEps);  // at rest before any line
    EXPECT_NEAR(rect.anchoredPosition().y, c.rest.y, kEps);
    widget.log("A");
    widget.log("B");  // shows when A's pause, as long as the slide, is over

    auto expectAt = [&](int frame, float t) {
        engine::Vec2 want = c.from + (c.rest - c.from) * c.curve(t);
        if (c.alongX)
            want.y = c.from.y;
        else
            want.x = c.from.x;
        engine::Vec2 got = rect.anchoredPosition();
        EXPECT_NEAR(got.x, want.x, kEps) << "frame " << frame;
        EXPECT_NEAR(got.y, want.y, kEps) << "frame " << frame;
    };
    const int n = c.frames, half = n / 2;
    const auto at = [n](int k) { return static_cast<float>(k) / static_cast<float>(n); };
    expectAt(0, 0);
    int frame = 0;
    for (int k : {1, half, n - 1}) {
        w.frames(k - frame);
        frame = k;
        expectAt(frame, at(k));
    }
    w.frames(1);  // B arrives as A's slide would end: the slide starts over
    EXPECT_EQ(widget.newest(), "B");
    expectAt(n, 0);
    w.frames(half);
    expectAt(n + half, at(half));
    w.frames(n - half);
    EXPECT_EQ(rect.anchoredPosition(), c.rest);
    EXPECT_FALSE(widget.working());
}

INSTANTIATE_TEST_SUITE_P(
    Slides, LogSlide,
    ::testing::Values(
        // The tweening library's default curve, a gentle slow-down.
        SlideCase{"PanelNewestFromTheRight", Kind::Panel, 6, {8, 0}, {0, 0}, true, outQuad},
        SlideCase{"PanelOlderRiseFromMoveDir", Kind::Panel, 6, {0, -12}, {0, 0}, false, outCubic},
        SlideCase{"TextOlderRiseToOriginalPos", Kind::Text, 9, {0, -2}, {0, 6}, false, outCubic}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LogTextImpl, OverwriteShowsInPlaceAndEndOverwriteKeepsItAsTheNewestEntry) {
    LogWorld w;
    LogTextImpl& log = buildLogText(*w.canvas);
    log.Log("A");
    w.frames(9);
    ASSERT_FALSE(log.isWorking);

    log.overwriteLog("X");
    EXPECT_EQ(log.newLogText->text(), "X");
    EXPECT_EQ(log.logStrOW, "X");
    EXPECT_EQ(log.logStrList, (History{"A", "", "", "", ""}));
    EXPECT_TRUE(log.logQueue.empty());
    EXPECT_FALSE(log.isWorking);
    log.overwriteLog("X2");
    EXPECT_EQ(log.newLogText->text(), "X2");

    log.endOverwrite();
    EXPECT_EQ(log.logStrList, (History{"X2", "", "", "", ""}));
    log.Log("B");
    EXPECT_EQ(log.logStrList, (History{"B", "X2", "", "", ""}));
    EXPECT_EQ(log.oldLogText->text(), "\n\n\nX2\n");

    // A cleared log has nothing to keep.
    log.overwriteLog("Y");
    log.clearLog();
    log.endOverwrite();
    EXPECT_EQ(log.logStrList, History{});
    EXPECT_EQ(log.newLogText->text(), "");

    // Hidden, nothing is overwritten.
    log.object().setActive(false);
    log.overwriteLog("unseen");
    log.object().setActive(true);
    EXPECT_EQ(log.newLogText->text(), "");
    EXPECT_EQ(log.logStrOW, "");
}

TEST(LogPnlCtrl, DisablingClearsEverythingAndLinesLoggedWhileHiddenAreLost) {
    LogWorld w;
    LogPnlCtrl& log = buildLogPnl(*w.canvas);
    for (const char* line : {"A", "B", "C", "D"}) log.Log(line);
    w.frames(6);  // B shows
    ASSERT_EQ(log.newLogText->text(), "B");

    log.setEnabled(false);
    EXPECT_FALSE(log.isWorking);
    EXPECT_FALSE(log.logTask.running());
    EXPECT_TRUE(log.logQueue.empty());
    EXPECT_EQ(log.logStrList, History{});
    EXPECT_EQ(log.newLogText->text(), "");
    EXPECT_EQ(log.oldLogText->text(), "");
    EXPECT_FALSE(log.newLogPnl->object().activeSelf());
    for (const auto& plate : log.oldLogBgImgs) EXPECT_FALSE(plate->activeSelf());
    EXPECT_EQ(log.oldLogPnl->anchoredPosition(), (engine::Vec2{0, 0}));  // slide ended at rest
    w.frames(20);
    EXPECT_EQ(log.newLogText->text(), "");

    log.setEnabled(true);
    log.object().setActive(false);
    log.Log("lost");
    log.object().setActive(true);
    EXPECT_TRUE(log.logQueue.empty());
    EXPECT_EQ(log.logStrList, History{});

    // A line logged during the last pause waits for it to end.
    log.Log("E");
    EXPECT_EQ(log.newLogText->text(), "E");
    w.frames(3);
    log.Log("F");
    EXPECT_EQ(log.newLogText->text(), "E");
    w.frames(3);
    EXPECT_EQ(log.newLogText->text(), "F");

    // clearQueue drops only what waits.
    log.Log("G");
    log.Log("H");
    log.clearQueue();
    w.frames(12);
    EXPECT_EQ(log.logStrList, (History{"F", "E", "", "", ""}));
    EXPECT_FALSE(log.isWorking);

    // Gone with lines still waiting: its task and slides go with it.
    for (const char* line : {"I", "J", "K"}) log.Log(line);
    log.object().destroy();
    w.frames(30);
    EXPECT_EQ(w.rt.tasks().size(), 0u);
    EXPECT_EQ(w.rt.tweens().activeCount(), 0u);
}

}  // namespace
}  // namespace lumenhall
