/*
 * Feeds pointer, wheel and key events into a runtime, steps it, and checks which widgets and
 * colliders respond and in what order. Buttons made by the fixture write each event they get into
 * a shared journal, and most tests compare it with an expected list. Events take effect at the
 * next step, so a test pushes them, runs a frame and then looks. Widget sizes are in canvas units
 * and pointer positions in screen pixels, two units to the pixel on the screen canvases. Pointer 0
 * acts as the mouse and pointer 1 as a finger.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SceneTestBed.h"
#include "engine/input/Clickable.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiGroup.h"

namespace {

using namespace engine;
using namespace enginetest;
using Journal = std::vector<std::string>;

// The centre of the 540 x 960 view, and a point well away from every widget below.
constexpr Vec2 kCentre{270, 480};
constexpr Vec2 kCorner{20, 20};

// The button handlers write into `journal` through `this`. `subs` is declared after it, so the
// subscriptions are destroyed first.
struct UiEventsTest : SceneTestBed {
    Journal journal;
    std::vector<Subscription> subs;

    // A 400 x 400 (reference) button at the centre of a canvas.
    Button& button(const std::string& name, Object& canvas, Vec2 centre = {0, 0}) {
        // On a screen canvas the 400 units are 200 pixels, so a button at the centre covers x 170
        // to 370 and y 380 to 580.
        Object& o = rect(name, canvas, centre, {400, 400});
        // The Image is the graphic that the pointer lands on; the Button added next handles the
        // events.
        o.addComponent<Image>();
        Button& b = o.addComponent<Button>();
        // Handlers capture the name by value, because callers pass literals and the string made
        // from one is gone after the call. Keeping the subscriptions in `subs` leaves them
        // connected once button() has returned.
        subs.push_back(
            b.onDown.subscribe([this, name](Unit) { journal.push_back(name + ":down"); }));
        subs.push_back(b.onUp.subscribe([this, name](Unit) { journal.push_back(name + ":up"); }));
        subs.push_back(
            b.onClick.subscribe([this, name](Unit) { journal.push_back(name + ":click"); }));
        subs.push_back(
            b.onEnter.subscribe([this, name](Unit) { journal.push_back(name + ":enter"); }));
        subs.push_back(
            b.onExit.subscribe([this, name](Unit) { journal.push_back(name + ":exit"); }));
        return b;
    }

    // Runs a frame after the press and another after the release, so when it returns the whole tap
    // has been delivered.
    void tap(Vec2 at, int id = 1) {
        press(at, id);
        frames();
        release(at, id);
        frames();
    }
};

// Enter comes before down even for a finger that was not there a frame earlier, and up comes
// before click.
TEST_F(UiEventsTest, PressAndReleaseOnAButtonDeliverDownUpAndClickInOrder) {
    Object& canvas = screenCanvas();
    button("ok", canvas);
    press(kCentre, 1);
    frames();
    EXPECT_EQ(journal, (Journal{"ok:enter", "ok:down"}));
    EXPECT_TRUE(rt.eventSystem().isPointerOverUI(1));
    release(kCentre, 1);
    frames();
    // A lifted finger leaves the button after the click.
    EXPECT_EQ(journal, (Journal{"ok:enter", "ok:down", "ok:up", "ok:click", "ok:exit"}));
}

// The release belongs to the button that was pressed, wherever the pointer is by then: "menu" gets
// the up, while "sub" sees the pointer come and go but gets neither down nor click.
TEST_F(UiEventsTest, APressDraggedOffDeliversExitAndUpButNoClick) {
    Object& canvas = screenCanvas();
    button("menu", canvas, {0, 0});
    button("sub", canvas, {0, 600});  // 300 pixels above the first on screen
    press(kCentre, 1);
    frames();
    // 600 units above the centre is 300 pixels, so "sub" is centred on y = 780 and covers 680 to
    // 880, clear of "menu", which ends at 580.
    move({270, 780}, 1);  // onto "sub" while still pressed
    frames();
    release({270, 780}, 1);
    frames();
    EXPECT_EQ(journal, (Journal{"menu:enter", "menu:down", "menu:exit", "sub:enter", "menu:up",
                                "sub:exit"}));
}

// Both events wait in the queue for the same step. The release is held back for one frame, so the
// touch is still counted after the first one and a very short tap still gives a full click.
TEST_F(UiEventsTest, APressAndReleaseWithinOneFrameAreSeenOverTwoFrames) {
    Object& canvas = screenCanvas();
    button("ok", canvas);
    press(kCentre, 1);
    release(kCentre, 1);
    frames();
    EXPECT_EQ(journal, (Journal{"ok:enter", "ok:down"}));
    EXPECT_EQ(rt.input().touchCount(), 1);
    frames();
    EXPECT_EQ(journal, (Journal{"ok:enter", "ok:down", "ok:up", "ok:click", "ok:exit"}));
}

TEST_F(UiEventsTest, AGraphicWithoutHandlersPassesItsEventsToTheButtonAboveIt) {
    Object& canvas = screenCanvas();
    Button& b = button("ok", canvas);
    // The icon is a child of the button and covers its centre, so it is what the pointer hits. It
    // handles nothing, and the events go up to its parent.
    rect("icon", b.object(), {0, 0}, {100, 100}).addComponent<Image>();
    tap(kCentre);
    EXPECT_EQ(journal, (Journal{"ok:enter", "ok:down", "ok:up", "ok:click", "ok:exit"}));
}

// An overlay panel over a button: whether the button underneath still gets the tap.
struct GroupCase {
    const char* name;
    // When false no group is added, and the next two flags have no effect.
    bool hasGroup;
    bool interactable;
    bool blocksRaycasts;
    bool buttonBeneathClicked;
};

// Joins the button fixture with a table of cases, so one test body runs once per row.
class UiGroupTouches : public UiEventsTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(UiGroupTouches, AGroupBlocksTouchesAndAnUninteractableOneLetsThemThrough) {
    const GroupCase& c = GetParam();
    Object& canvas = screenCanvas();
    button("beneath", canvas);
    // 1080 x 1920 units cover the whole 540 x 960 view. The overlay is created after the button in
    // the same canvas and so lies above it.
    Object& overlay = rect("overlay", canvas, {0, 0}, {1080, 1920});
    overlay.addComponent<Image>().color = Color::black().withAlpha(0.5f);
    if (c.hasGroup) {
        auto& g = overlay.addComponent<UiGroup>();
        g.interactable = c.interactable;
        g.blocksRaycasts = c.blocksRaycasts;
    }
    tap(kCentre);
    // Only the click is looked for, because the question is whether the tap got through and not
    // which other events came with it.
    bool clicked = std::find(journal.begin(), journal.end(), "beneath:click") != journal.end();
    EXPECT_EQ(clicked, c.buttonBeneathClicked);
}

// Either flag set to false is enough to let the tap through. The last argument turns each row's
// name into part of the test name, so names must be unique and contain only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiGroupTouches,
    ::testing::Values(GroupCase{"NoGroupBlocks", false, true, true, false},
                      GroupCase{"BlockingGroupBlocks", true, true, true, false},
                      GroupCase{"UninteractableGroupLetsThrough", true, false, true, true},
                      GroupCase{"NonBlockingGroupLetsThrough", true, true, false, true}),
    [](const auto& p) { return std::string(p.param.name); });

// Checks two separate reasons for silence: first the group hides the button from the pointer, then
// the button is reachable but switched off. In both cases even enter and exit stay out of the
// journal.
TEST_F(UiEventsTest, AButtonUnderAnUninteractableGroupAnswersNothing) {
    Object& canvas = screenCanvas();
    Object& panel = rect("panel", canvas, {0, 0}, {1080, 1920});
    auto& group = panel.addComponent<UiGroup>();
    Button& b = button("ok", panel);
    group.blocksRaycasts = false;  // touches pass, the button is hidden from them
    tap(kCentre);
    EXPECT_TRUE(journal.empty());
    // Restored first, so that in the second tap only the button's own flag can be the cause.
    group.blocksRaycasts = true;
    b.interactable = false;
    tap(kCentre);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(b.isInteractable());
}

// The number given to each canvas decides, and 5 beats 0. Creating the lower button last makes
// sure that creation order does not win instead.
TEST_F(UiEventsTest, TheTopmostRootTakesThePointer) {
    Object& low = screenCanvas("low", 0);
    Object& high = screenCanvas("high", 5);
    button("onHigh", high);
    button("onLow", low);  // created later but on the lower root
    tap(kCentre);
    EXPECT_EQ(journal.front(), "onHigh:enter");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "onLow:down"), 0);
}

TEST_F(UiEventsTest, ATapOffTheUiReachesTheColliderUnderTheMainCamera) {
    Object& cam = make("cam");
    cam.addComponent<Camera>().isMain = true;
    Object& planet = make("planet");
    planet.transform().setLocalPosition({0, 0, 10});
    planet.addComponent<Collider>(1.0f);
    auto& clickable = planet.addComponent<Clickable>();
    int clicks = 0;
    // The subscription is kept in a local so that it stays connected for the whole test.
    auto sub = clickable.onClick.subscribe([&](const PointerEventData& e) {
        ++clicks;
        EXPECT_FALSE(e.overUi);
    });
    Object& canvas = screenCanvas();
    // Half of (-440, -860) from the centre (270, 480) puts the button at pixel (50, 50), reaching
    // 150 in x and y. That covers kCorner and leaves the centre free for the planet.
    button("corner", canvas, {-440, -860});  // bottom-left corner

    tap(kCentre);  // the planet fills the middle of the view
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(rt.eventSystem().isPointerOverUI(1));
    // The count of planet clicks stays at 1 while the button reports its own click, so one tap is
    // not delivered twice.
    tap(kCorner);  // UI first: the button takes it
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "corner:click"), 1);
    tap({270, 900});  // empty sky
    EXPECT_EQ(clicks, 1);
}

// The bubble is a child of the visitor, and both react to taps. The button handles its tap itself,
// so the visitor's Clickable gets nothing although it sits further up the same hierarchy.
TEST_F(UiEventsTest, AWorldSpaceBubbleIsTappedThroughTheMainCamera) {
    Object& cam = make("cam");
    cam.addComponent<Camera>().isMain = true;
    Object& visitor = make("visitor");
    visitor.transform().setPosition({0, 0, 10});
    visitor.addComponent<Collider>(3.0f);
    auto& body = visitor.addComponent<Clickable>();
    int bodyClicks = 0;
    auto sub = body.onClick.subscribe([&](const PointerEventData&) { ++bodyClicks; });
    // The bubble's canvas sits in front of the visitor, 1 unit per 100 canvas units.
    Object& container = make("canvasContainer", &visitor);
    // With the visitor at z = 10 this places the canvas at z = 8.
    container.transform().setLocalPosition({0, 0, -2});
    container.transform().setLocalScale({0.01f, 0.01f, 0.01f});
    auto& canvas = container.addComponent<Canvas>(CanvasMode::WorldSpace);
    canvas.faceCamera = true;
    canvas.rectTransform().setSizeDelta({200, 200});
    button("heart", container);  // 400 units: 4 world units across

    tap(kCentre);
    EXPECT_EQ(journal,
              (Journal{"heart:enter", "heart:down", "heart:up", "heart:click", "heart:exit"}));
    EXPECT_EQ(bodyClicks, 0);
    container.setActive(false);  // the heart hides: the visitor beneath takes the tap
    tap(kCentre);
    EXPECT_EQ(bodyClicks, 1);
}

// The value and the checkmark must change together. The list shows that each tap reports once,
// with the new value: true, then false.
TEST_F(UiEventsTest, AToggleFlipsOnClickAndShowsItsCheckmark) {
    Object& canvas = screenCanvas();
    Object& box = rect("sound", canvas, {0, 0}, {400, 400});
    box.addComponent<Image>();
    auto& toggle = box.addComponent<Toggle>();
    Object& mark = rect("check", box, {0, 0}, {100, 100});
    // Assigned before the first state is set, so the toggle already knows its mark when it is
    // switched off.
    toggle.checkmark = &mark;
    // Gives the test a known start without reporting a change.
    toggle.setIsOnWithoutNotify(false);
    std::vector<bool> values;
    auto sub = toggle.onValueChanged.subscribe([&](bool on) { values.push_back(on); });
    tap(kCentre);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(mark.activeSelf());
    tap(kCentre);
    EXPECT_FALSE(mark.activeSelf());
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
}

// A list that scrolls by dragging, with a button on it.
struct DragList : Component, PointerHandler {
    // The mask names the events this handler takes part in. Begin-drag is included although it has
    // no override here.
    DragList() : PointerHandler(kBeginDrag | kDrag | kEndDrag) {}
    float dragged = 0;
    int ends = 0;
    // Adds up the movement of each delivered drag event, so the total shows which part of the
    // gesture reached the list.
    void onDrag(const PointerEventData& e) override { dragged += e.delta.y; }
    void onEndDrag(const PointerEventData&) override { ++ends; }
};

// Once the pointer has moved far enough, the list takes the gesture over: the button gets its up
// at that moment and its click is lost, even though the finger is lifted while still over it.
TEST_F(UiEventsTest, ADragTakenByTheListEndsTheButtonPressWithoutAClick) {
    Object& canvas = screenCanvas();
    Object& list = rect("list", canvas, {0, 0}, {1080, 1920});
    list.addComponent<Image>();
    auto& drag = list.addComponent<DragList>();
    button("cell", list);
    press(kCentre, 1);
    frames();
    move({270, 485}, 1);  // under the threshold: still a press
    frames();
    move({270, 520}, 1);
    frames();
    move({270, 540}, 1);
    frames();
    release({270, 540}, 1);
    frames();
    EXPECT_EQ(journal, (Journal{"cell:enter", "cell:down", "cell:up", "cell:exit"}));
    // The whole gesture is 60 pixels, but the first 5 stayed under the threshold and are not
    // delivered. The rest is 35 + 20 = 55.
    EXPECT_FLOAT_EQ(drag.dragged, 55);
    EXPECT_EQ(drag.ends, 1);
}

// A mouse can be over a button without pressing it, and it stays there after a release. The exit
// therefore comes with the move away and not with the click as it does for a finger.
TEST_F(UiEventsTest, TheMouseHoversAndKeepsHoveringAfterAClick) {
    Object& canvas = screenCanvas();
    button("ok", canvas);
    move(kCentre, 0);
    frames();
    EXPECT_EQ(journal, (Journal{"ok:enter"}));
    tap(kCentre, 0);
    EXPECT_EQ(journal, (Journal{"ok:enter", "ok:down", "ok:up", "ok:click"}));
    EXPECT_TRUE(rt.eventSystem().isPointerOverUI(0));
    move(kCorner, 0);
    frames();
    EXPECT_EQ(journal.back(), "ok:exit");
    EXPECT_FALSE(rt.eventSystem().isPointerOverUI(0));
}

// `set` may lie outside the range; `value` and `normalized` are what the slider must report
// afterwards.
struct SliderCase {
    float min, max, set;
    bool whole;
    float value;
    float normalized;
};

class SliderClamp : public UiEventsTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderClamp, TheValueStaysInsideTheRange) {
    const SliderCase& c = GetParam();
    Object& canvas = screenCanvas();
    Slider& s = rect("bar", canvas, {0, 0}, {800, 40}).addComponent<Slider>();
    Object& fill = rect("fill", s.object(), {0, 0}, {0, 0});
    // The slider shows its state by moving the right anchor of this rectangle, which is checked
    // against the normalized value at the end.
    s.fillRect = fill.getComponent<RectTransform>();
    s.setWholeNumbers(c.whole);
    // The menus set the maximum, then the value.
    s.setMinValue(c.min);
    s.setMaxValue(c.max);
    // Comes last because the value is clamped to the range in force when it is set.
    s.setValue(c.set);
    EXPECT_FLOAT_EQ(s.value(), c.value);
    EXPECT_FLOAT_EQ(s.normalizedValue(), c.normalized);
    EXPECT_FLOAT_EQ(fill.getComponent<RectTransform>()->anchorMax().x, c.normalized);
}

// When the maximum lies below the minimum, the maximum wins: 4 in the range 0 to -2 becomes -2,
// which counts as full. With whole numbers 2.6 rounds to 3, or 0.3 of the range. An empty range
// and NaN both give the minimum and a fill of 0, so no NaN reaches the layout.
INSTANTIATE_TEST_SUITE_P(Cases, SliderClamp,
                         ::testing::Values(SliderCase{0, 9, 0, false, 0, 0},      // level 1 of 10
                                           SliderCase{0, 10, 5, false, 5, 0.5f},  //
                                           SliderCase{0, 10, 12, false, 10, 1},   // above
                                           SliderCase{0, 10, -3, false, 0, 0},    // below
                                           SliderCase{0, -2, 4, false, -2,
                                                      1},  // past the last level: full
                                           SliderCase{0, -12, 0, false, -12, 1},    //
                                           SliderCase{0, 10, 2.6f, true, 3, 0.3f},  // whole numbers
                                           SliderCase{0, 0, 0, false, 0, 0},        // empty range
                                           SliderCase{2, 10, NAN, false, 2, 0}));   // 0 / 0: empty

// Positions along the 400 pixel bar become values: (170 - 70) / 400 = 0.25 for the press and (370
// - 70) / 400 = 0.75 for the drag.
TEST_F(UiEventsTest, DraggingASliderSetsItsValueAndReleasingItIsReported) {
    Object& canvas = screenCanvas();
    Slider& s = rect("volume", canvas, {0, 0}, {800, 80}).addComponent<Slider>();
    rect("handle", s.object(), {0, 0}, {80, 80}).addComponent<Image>();
    s.object().addComponent<Image>();
    std::vector<float> values;
    int releases = 0;
    auto a = s.onValueChanged.subscribe([&](float v) { values.push_back(v); });
    auto b = s.onRelease.subscribe([&](Unit) { ++releases; });
    // The bar spans x 70..470 on screen.
    press({170, 480}, 1);
    frames();
    move({370, 480}, 1);
    frames();
    release({370, 480}, 1);
    frames();
    // Stops the test if the count is wrong, since the next lines index the list. Two entries also
    // mean that releasing at an unchanged position reports no new value.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0], 0.25f, 1e-4f);
    EXPECT_NEAR(values[1], 0.75f, 1e-4f);
    EXPECT_EQ(releases, 1);
}

// Pointer 0 shows up both as a touch and as mouse button 0, so one press is checked through both
// views. The wheel amount of 2 is read back as an axis value of 0.2.
TEST_F(UiEventsTest, InputStateFollowsThePlatformEvents) {
    Input& in = rt.input();
    press({10, 20}, 0);
    press({30, 40}, 1);
    in.push(WheelEvent{2});
    in.push(KeyEvent{Key::Escape, true});
    frames();
    EXPECT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.getMouseButtonDown(0));
    EXPECT_FLOAT_EQ(in.getAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_TRUE(in.getKeyDown(Key::Escape));

    // The second frame separates states from one-frame signals: button and key are still held, but
    // their "down" is over and the wheel is back at 0. The finger that did not move turns
    // Stationary.
    move({15, 20}, 0);
    frames();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.getTouch(0).deltaPosition, (Vec2{5, 0}));
    EXPECT_EQ(in.getTouch(1).phase, TouchPhase::Stationary);
    EXPECT_TRUE(in.getMouseButton(0));
    EXPECT_FALSE(in.getMouseButtonDown(0));
    EXPECT_FLOAT_EQ(in.getAxis("Mouse ScrollWheel"), 0);
    EXPECT_TRUE(in.getKey(Key::Escape));
    EXPECT_FALSE(in.getKeyDown(Key::Escape));

    // An ended touch can still be read for one frame and is removed in the next. getTouch() takes
    // a position in the list, so finger 1 then moves up to index 0, while findTouch() looks up the
    // finger id.
    release({15, 20}, 0);
    frames();
    EXPECT_TRUE(in.getMouseButtonUp(0));
    EXPECT_EQ(in.findTouch(0)->phase, TouchPhase::Ended);
    frames();
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).fingerId, 1);

    // Losing focus lets go of everything held.
    in.releaseAll();
    frames();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(in.getKeyUp(Key::Escape));
    frames();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.getKey(Key::Escape));
}

}  // namespace
