#pragma once
// A sideways scrolling list of cells, the selected item in the middle. The list's
// object is the viewport: it takes the drags (give it a raycast target over its whole
// rectangle, and a RectClip to cut the cells at its edges); the cells live under
// `content`, one per item, laid out by index `cellInterval` apart around the
// scroll position.
//
// Cells come from the cell template (makeCellObject) the first time an item needs
// one, and are kept when the items are replaced: the same cell shows item i again,
// spare cells are hidden. bindCell writes an item into its cell; placeCell gives a
// cell its look for its place across the view, 0 at the left edge, 0.5 in the
// middle, 1 at the right edge (visibleItems items span the view).
//
// Selecting an item scrolls it to the middle over kScrollSec (OutCubic). A drag
// moves the row with the finger and may run half an item past either end; let go,
// the row settles on the nearest item over kSettleSec and selects it.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandler.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;

class CellList : public Component, public PointerHandler {
public:
    static constexpr float kScrollSec = 0.35f;
    static constexpr float kSettleSec = 0.2f;
    static constexpr float kOverscroll = 0.5f;  // items a drag may run past either end

    CellList() : PointerHandler(kBeginDrag | kDrag | kEndDrag) {}

    Ref<Object> content;        // parent of the cells
    float cellInterval = 300;   // canvas units between cell centres
    float visibleItems = 3.5f;  // items across the view, for the cells' place

    // Called with the new index whenever the selection changes.
    std::function<void(int)> onSelectionChanged;

    // The list now has `count` items: makes the cells it lacks, hides the spare ones,
    // binds every shown cell and lays the row out again. The selection is kept.
    void setItemCount(int count);
    // Binds every shown cell again (its item changed, or the language did).
    void rebindCells();
    // Selects item `index` and scrolls it to the middle; nothing for an index out of
    // range or the one already selected.
    void selectItem(int index);

    int itemCount() const { return itemCount_; }
    int cellCount() const { return static_cast<int>(cellObjects_.size()); }
    int selectedIndex() const { return selectedIndex_; }      // -1 until something is selected
    float scrollPosition() const { return scrollPosition_; }  // in items; the centred one

    void onBeginDrag(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onEndDrag(const PointerEventData& e) override;

protected:
    // The cell template: builds the object of cell `index` under `parent`; none when
    // the list has no template (the items then go without cells).
    virtual Object* makeCellObject(Object& parent, int index) = 0;
    // Writes item `index` into cell `index`.
    virtual void bindCell(int index) = 0;
    // Gives cell `index` its look at `place` (0..1) across the view.
    virtual void placeCell(int index, float place) = 0;

private:
    void setSelected(int index);
    void scrollTo(float position, float seconds);
    void setScrollPosition(float position);
    void layoutCells();
    float pixelsPerUnit() const;

    std::vector<Ref<Object>> cellObjects_;
    int itemCount_ = 0;
    int selectedIndex_ = -1;
    float scrollPosition_ = 0;
    Tween scrollTween_;
};

}  // namespace engine
