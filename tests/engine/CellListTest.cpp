/*
 * Tests a scrolling list of cells and the clipping of UI graphics, both through a real canvas with
 * simulated touches. The list tests use a subclass that records what the base list asks for: cells
 * made, items bound and places given. Calling show() makes and binds cells at once, while
 * scrolling and settling need frames to run. Canvas units are half a pixel here, so distances in
 * touches and in layout differ by a factor of two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestBed.h"
#include "engine/ui/Button.h"
#include "engine/ui/CellList.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectClip.h"
#include "engine/ui/UiDrawList.h"

namespace {

using namespace engine;
using namespace enginetest;

// A list of plain rectangles that writes down what the list asks of its cells.
class RowList : public CellList {
public:
    std::vector<std::string> items;
    // Runs on across calls to show(), unlike bound, so it tells reused cells from new ones.
    int made = 0;
    std::vector<int> bound;
    std::vector<float> places;  // by cell

    void show(std::vector<std::string> next) {
        items = std::move(next);
        // Cleared before the count is set, because setItemCount() binds the cells on the spot.
        bound.clear();
        setItemCount(static_cast<int>(items.size()));
    }

protected:
    Object* makeCellObject(Object& parent, int index) override {
        ++made;
        Object& cell = parent.scene().createObject("Cell" + std::to_string(index), &parent);
        cell.addComponent<RectTransform>(Vec2{200, 200});
        cell.addComponent<Image>();
        // Adds the slot that placeCell() writes to, so a cell has to be made before it is placed,
        // and cells in the order of their index. The -1 marks a cell not placed yet.
        places.push_back(-1);
        return &cell;
    }
    void bindCell(int index) override { bound.push_back(index); }
    void placeCell(int index, float place) override {
        places[static_cast<std::size_t>(index)] = place;
    }
};

struct CellListTest : SceneTestBed {
    Object* canvas = nullptr;
    Object* view = nullptr;
    RowList* list = nullptr;
    std::vector<int> selections;

    // A 1000 x 300 view (500 x 150 pixels) across the middle of the screen, cells 250 apart.
    void SetUp() override {
        SceneTestBed::SetUp();
        canvas = &screenCanvas();
        view = &rect("view", *canvas, {0, 0}, {1000, 300});
        view->addComponent<Image>().color = Color::clear();
        Object& content = rect("content", *view, {0, 0}, {1000, 300});
        list = &view->addComponent<RowList>();
        list->content = &content;
        list->cellInterval = 250;
        // Four cells of 250 fill the width of 1000, so one item of scrolling shifts a place by a
        // quarter.
        list->visibleItems = 4;
        list->onSelectionChanged = [this](int i) { selections.push_back(i); };
        frames();
    }

    // Relies on the children of the content standing in the order of the cells' indices.
    Vec2 cellAt(int i) const {
        return list->content->transform()
            .children()[static_cast<std::size_t>(i)]
            ->object()
            .getComponent<RectTransform>()
            ->anchoredPosition();
    }
};

TEST_F(CellListTest, CellsAreMadeOncePerItemAndKeptWhenTheItemsChange) {
    list->show({"a", "b", "c", "d", "e"});
    EXPECT_EQ(list->made, 5);
    EXPECT_EQ(list->bound, (std::vector<int>{0, 1, 2, 3, 4}));
    // Laid out by index around the scroll position; the places run across the view.
    EXPECT_EQ(cellAt(2), (Vec2{500, 0}));
    // A place is 0.5 + (index - scroll) / visible items, held between 0 and 1. At scroll 0, cell 1
    // gets 0.5 + 1/4 = 0.75, and cell 3 would get 1.25 and is held at 1.
    EXPECT_FLOAT_EQ(list->places[0], 0.5f);
    EXPECT_FLOAT_EQ(list->places[1], 0.75f);
    EXPECT_FLOAT_EQ(list->places[3], 1.0f);  // past the edge: held at the end

    list->show({"x", "y", "z"});
    EXPECT_EQ(list->made, 5);
    EXPECT_EQ(list->bound, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list->itemCount(), 3);
    const auto& cells = list->content->transform().children();
    // Surplus cells are switched off, not destroyed, so the next longer list can take them up
    // again.
    EXPECT_TRUE(cells[2]->object().activeSelf());
    EXPECT_FALSE(cells[3]->object().activeSelf());
    EXPECT_FALSE(cells[4]->object().activeSelf());

    list->show({"1", "2", "3", "4", "5", "6"});
    EXPECT_EQ(list->made, 6);  // only the one it lacked
    EXPECT_TRUE(cells[4]->object().activeSelf());
    EXPECT_EQ(list->cellCount(), 6);
}

TEST_F(CellListTest, SelectingAnItemScrollsItToTheMiddleAndTellsOnce) {
    list->show({"a", "b", "c", "d"});
    EXPECT_EQ(list->selectedIndex(), -1);
    // The index just past the end, 4, is ignored like the others and leaves the selection at none,
    // which is -1.
    for (int ignored : {-1, 4, 9}) list->selectItem(ignored);
    EXPECT_EQ(list->selectedIndex(), -1);
    list->selectItem(2);
    list->selectItem(2);
    EXPECT_EQ(selections, (std::vector<int>{2}));
    // The cast drops the fraction of a frame, and the two extra frames make sure the scroll has
    // ended.
    frames(static_cast<int>(CellList::kScrollSec / kDt) + 2);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 2);
    EXPECT_EQ(cellAt(2), (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(list->places[2], 0.5f);
    // Two items left of the middle: 0.5 - 2/4 = 0, exactly at the edge.
    EXPECT_FLOAT_EQ(list->places[0], 0.0f);
}

TEST_F(CellListTest, ADragRunsAtMostHalfAnItemPastTheEndThenSettlesOnTheLastAndSelectsIt) {
    list->show({"a", "b", "c"});
    list->selectItem(0);
    frames(15);
    // Forgets the selection of item 0, so the list holds just what the drag causes.
    selections.clear();
    const Vec2 from{270, 480};
    press(from);
    frames();
    for (int i = 1; i <= 10; ++i) {
        // Moving left scrolls forward. Each step is 60 pixels, or 120 units, which is 0.48 of an
        // item, so ten ask for 4.8 while the last index is 2.
        move(from - Vec2{60.0f * static_cast<float>(i), 0});  // 600 pixels: 4.8 items
        frames();
    }
    EXPECT_FLOAT_EQ(list->scrollPosition(), 2 + CellList::kOverscroll);
    release(from - Vec2{600, 0});
    frames(static_cast<int>(CellList::kSettleSec / kDt) + 2);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 2);
    EXPECT_EQ(list->selectedIndex(), 2);
    EXPECT_EQ(selections, (std::vector<int>{2}));
}

// A clip cuts what lies below it, for the eye and for the finger.
TEST_F(SceneTestBed, AClipCutsTheGraphicsBelowItAndTheTouchesOnThem) {
    Object& canvas = screenCanvas();
    Object& view = rect("view", canvas, {0, 0}, {400, 200});  // 200 x 100 pixels
    view.addComponent<RectClip>();
    view.addComponent<Image>();
    Object& half = rect("half", view, {200, 0}, {200, 200});  // its right half sticks out
    half.addComponent<Image>();
    int clicks = 0;
    auto sub = half.addComponent<Button>().onClick.subscribe([&](Unit) { ++clicks; });
    rect("gone", view, {600, 0}, {200, 200}).addComponent<Image>();
    Object& inner = rect("inner", view, {-200, 0}, {200, 400});
    inner.addComponent<RectClip>();
    rect("tall", inner, {0, 0}, {100, 600}).addComponent<Image>();
    rect("free", canvas, {0, 600}, {100, 100}).addComponent<Image>();
    frames();

    const auto items = UiDrawList::collect(*canvas.getComponent<Canvas>());
    std::vector<std::string> names;
    for (const UiDrawItem& item : items) names.push_back(item.graphic->object().name());
    // "gone" starts at pixel 520, right of the view's edge at 370, and is left out altogether.
    // "inner" has no graphic of its own, so it adds a clip but no item.
    EXPECT_EQ(names, (std::vector<std::string>{"view", "half", "tall", "free"}));
    const Rect viewPixels{170, 430, 200, 100};
    EXPECT_TRUE(items[0].clipped);
    EXPECT_EQ(items[0].clip, viewPixels);
    EXPECT_EQ(items[1].clip, viewPixels);
    // The inner clip spans x from 120 to 220 and the view from 170 to 370, which leaves 170 to
    // 220. In height the view is the smaller and decides.
    EXPECT_EQ(items[2].clip, (Rect{170, 430, 50, 100}));  // where both clips overlap
    EXPECT_FALSE(items[3].clipped);

    // "half" spans x from 320 to 420 and the view ends at 370, so both points lie on the button
    // but the second lies on the part cut off.
    for (const Vec2 at : {Vec2{360, 480}, Vec2{400, 480}}) {  // inside the view, then outside
        press(at);
        frames();
        release(at);
        frames();
    }
    EXPECT_EQ(clicks, 1);

    // Switched off, it cuts nothing.
    view.getComponent<RectClip>()->setEnabled(false);
    frames();
    // Index 1 is still "half": "gone", drawn again now, comes after it.
    EXPECT_FALSE(UiDrawList::collect(*canvas.getComponent<Canvas>())[1].clipped);
    press({400, 480});
    frames();
    release({400, 480});
    frames();
    EXPECT_EQ(clicks, 2);
}

}  // namespace
