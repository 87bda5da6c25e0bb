/*
 * Keeps a row of cells in step with the items and scrolls it in units of one cell, so position 2
 * centres the third. Taps go through SelectCell and drags end in onEndDrag; both update the
 * selection and start a tween towards a whole position. Every move of the position ends in
 * refresh, which places the cells.
 */
#include "game/ui/ZodiacMenuScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BtnBase.h"
#include "game/ui/ZodiacMenuCell.h"

namespace lumenhall {

void ZodiacMenuScrollView::UpdateData(std::vector<ZodiacMenuItemData> items) {
    items_ = std::move(items);
    engine::Object* parent = content.get();
    // Cells are only added, never removed: three items after five leave two cells inactive for
    // later use. Cell k shows item k throughout, so the index captured for its click stays right.
    while (parent && makeCell && cells_.size() < items_.size()) {
        ZodiacMenuCell& cell = makeCell(*parent);
        const int index = static_cast<int>(cells_.size());
        if (BtnBase* btn = cell.button.get()) {
            btn->OnClick()
                .subscribe([this, index](const engine::Unit&) { SelectCell(index); })
                .addTo(cell);
        }
        cells_.emplace_back(&cell);
    }
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (ZodiacMenuCell* cell = cells_[i].get()) {
            cell->object().setActive(i < items_.size());
            if (i < items_.size()) cell->UpdateContent(items_[i]);
        }
    }
    refresh();
}

void ZodiacMenuScrollView::refreshContents() {
    for (std::size_t i = 0; i < cells_.size() && i < items_.size(); ++i) {
        if (ZodiacMenuCell* cell = cells_[i].get()) cell->UpdateContent(items_[i]);
    }
}

void ZodiacMenuScrollView::SelectCell(int index) {
    // Choosing the selected cell again does nothing, so listeners hear only real changes.
    if (index < 0 || index >= static_cast<int>(items_.size()) || index == selectedIndex_) return;
    select(index);
    scrollTo(static_cast<float>(index), kScrollSec);
}

void ZodiacMenuScrollView::select(int index) {
    selectedIndex_ = index;
    refresh();
    if (onSelectionChanged) onSelectionChanged(index);
}

void ZodiacMenuScrollView::scrollTo(float position, float seconds) {
    // Stops the running tween first, or two would write the position in turn.
    scrollTween_.kill();
    scrollTween_ = runtime()
                       .tweens()
                       .to([this] { return scrollPosition_; },
                           [this](float p) { setScrollPosition(p); }, position, seconds)
                       .setEase(engine::Ease::OutCubic)
                       .setTarget(*this);
}

void ZodiacMenuScrollView::setScrollPosition(float position) {
    scrollPosition_ = position;
    refresh();
}

void ZodiacMenuScrollView::refresh() {
    for (std::size_t i = 0; i < cells_.size() && i < items_.size(); ++i) {
        ZodiacMenuCell* cell = cells_[i].get();
        if (!cell) continue;
        const float offset = static_cast<float>(i) - scrollPosition_;
        if (auto* rect = cell->object().getComponent<engine::RectTransform>()) {
            rect->setAnchoredPosition({offset * cellInterval, 0});
        }
        // Maps the centre to 0.5. With visibleItems at 5, a cell one step to the right gets 0.7,
        // and one three steps away would get 1.1 and is held at 1.
        cell->UpdatePosition(std::clamp(0.5f + offset / visibleItems, 0.0f, 1.0f));
    }
}

float ZodiacMenuScrollView::pixelsPerUnit() const {
    const engine::Canvas* root = engine::Canvas::rootOf(object());
    return root ? root->scaleFactor() : 1.0f;
}

void ZodiacMenuScrollView::onBeginDrag(const engine::PointerEventData&) {
    // Otherwise the tween would keep pulling the row away from the finger.
    scrollTween_.kill();
}

void ZodiacMenuScrollView::onDrag(const engine::PointerEventData& e) {
    if (items_.empty()) return;
    // Turns screen pixels into cells: at scale 2 and an interval of 200, a drag of 400 pixels to
    // the left gives -1 and moves the position up by 1.
    const float moved = e.delta.x / (pixelsPerUnit() * cellInterval);
    const float last = static_cast<float>(items_.size() - 1);
    // Allows half a cell beyond either end.
    setScrollPosition(std::clamp(scrollPosition_ - moved, -0.5f, last + 0.5f));
}

void ZodiacMenuScrollView::onEndDrag(const engine::PointerEventData&) {
    if (items_.empty()) return;
    // Rounding at the overshoot gives -1 or one past the last item, hence the clamp.
    const int nearest = std::clamp(static_cast<int>(std::lround(scrollPosition_)), 0,
                                   static_cast<int>(items_.size()) - 1);
    // Called directly, not through SelectCell, which would return early for the selected cell and
    // leave the row between two cells.
    scrollTo(static_cast<float>(nearest), kSettleSec);
    if (nearest != selectedIndex_) select(nearest);
}

}  // namespace lumenhall
