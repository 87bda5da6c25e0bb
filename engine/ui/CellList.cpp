/*
 * Keeps a row of reusable cells in step with an item count and a fractional scroll position
 * measured in items. Tweens and drags both move the row through setScrollPosition, which stores
 * the position and has layoutCells place the cells that have an item. Ending a drag or selecting
 * an index starts a scroll tween and, when the index is new, runs setSelected.
 */
#include "engine/ui/CellList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void CellList::setItemCount(int count) {
    itemCount_ = std::max(count, 0);
    Object* parent = content.get();
    while (parent && cellCount() < itemCount_) {
        Object* cell = makeCellObject(*parent, cellCount());
        // Without an object no slot is added, so the next setItemCount tries the same index again.
        if (!cell) break;
        cellObjects_.emplace_back(cell);
    }
    for (int i = 0; i < cellCount(); ++i) {
        if (Object* cell = cellObjects_[static_cast<std::size_t>(i)].get()) {
            cell->setActive(i < itemCount_);
            if (i < itemCount_) bindCell(i);
        }
    }
    layoutCells();
}

void CellList::rebindCells() {
    for (int i = 0; i < std::min(cellCount(), itemCount_); ++i) {
        if (cellObjects_[static_cast<std::size_t>(i)]) bindCell(i);
    }
}

void CellList::selectItem(int index) {
    if (index < 0 || index >= itemCount_ || index == selectedIndex_) return;
    setSelected(index);
    scrollTo(static_cast<float>(index), kScrollSec);
}

void CellList::setSelected(int index) {
    // Stored before the layout and the callback, so placeCell and the listener both read the new
    // index.
    selectedIndex_ = index;
    layoutCells();
    if (onSelectionChanged) onSelectionChanged(index);
}

void CellList::scrollTo(float position, float seconds) {
    // Two running tweens would both write scrollPosition_, so the old one goes first.
    scrollTween_.kill();
    scrollTween_ = tweensOf(runtime())
                       .to([this] { return scrollPosition_; },
                           [this](float p) { setScrollPosition(p); }, position, seconds)
                       .setEase(Ease::OutCubic)
                       .setTarget(*this);
}

void CellList::setScrollPosition(float position) {
    scrollPosition_ = position;
    layoutCells();
}

void CellList::layoutCells() {
    for (int i = 0; i < std::min(cellCount(), itemCount_); ++i) {
        Object* cell = cellObjects_[static_cast<std::size_t>(i)].get();
        if (!cell) continue;
        const float offset = static_cast<float>(i) - scrollPosition_;
        if (auto* rect = cell->getComponent<RectTransform>()) {
            rect->setAnchoredPosition({offset * cellInterval, 0});
        }
        // With visibleItems 3.5 and the row at 2, item 3 has offset 1 and place 0.79; item 4 would
        // get 1.07 and is held at 1.
        placeCell(i, std::clamp(0.5f + offset / visibleItems, 0.0f, 1.0f));
    }
}

float CellList::pixelsPerUnit() const {
    const Canvas* root = Canvas::rootOf(object());
    return root ? root->scaleFactor() : 1.0f;
}

void CellList::onBeginDrag(const PointerEventData&) {
    scrollTween_.kill();
}

void CellList::onDrag(const PointerEventData& e) {
    if (itemCount_ == 0) return;
    // Turns pointer pixels into items: at scale 2 and interval 300, 600 pixels are one item. A
    // drag to the right lowers the scroll position.
    const float moved = e.delta.x / (pixelsPerUnit() * cellInterval);
    const float last = static_cast<float>(itemCount_ - 1);
    setScrollPosition(std::clamp(scrollPosition_ - moved, -kOverscroll, last + kOverscroll));
}

void CellList::onEndDrag(const PointerEventData&) {
    if (itemCount_ == 0) return;
    // Overscroll can round outside the list: -0.5 gives -1, which the clamp brings back to 0.
    const int nearest =
        std::clamp(static_cast<int>(std::lround(scrollPosition_)), 0, itemCount_ - 1);
    scrollTo(static_cast<float>(nearest), kSettleSec);
    if (nearest != selectedIndex_) setSelected(nearest);
}

}  // namespace engine
