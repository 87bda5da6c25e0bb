#pragma once
// The menus' sideways list of items of type Item, each shown by a Cell component
// (the scrolling, the selection and the cells' places are the engine's CellList).
// The scene gives the cell template, `makeCell`, which builds one cell under the
// list's content. A Cell has `button` (a tap selects its item and scrolls it to the
// middle), `UpdateContent(const Item&)` and `UpdatePosition(float)`, its look at its
// place across the list.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/CellList.h"
#include "game/ui/BtnBase.h"

namespace lumenhall {

template <class Cell, class Item>
class MenuScrollView : public engine::CellList {
public:
    using CellType = Cell;

    // The cell template: builds one cell under the list's content.
    std::function<Cell&(engine::Object& content)> makeCell;

    void UpdateData(std::vector<Item> items) {
        items_ = std::move(items);
        setItemCount(static_cast<int>(items_.size()));
    }
    void SelectCell(int index) { selectItem(index); }
    // Writes every cell's content again (its name in the current language).
    void refreshContents() { rebindCells(); }
    const std::vector<engine::Ref<Cell>>& cells() const { return cells_; }

protected:
    engine::Object* makeCellObject(engine::Object& parent, int index) override {
        if (!makeCell) return nullptr;
        Cell& cell = makeCell(parent);
        if (BtnBase* btn = cell.button.get()) {
            btn->OnClick()
                .subscribe([this, index](const engine::Unit&) { SelectCell(index); })
                .addTo(cell);
        }
        cells_.emplace_back(&cell);
        return &cell.object();
    }
    void bindCell(int index) override {
        if (Cell* cell = at(index)) cell->UpdateContent(items_[static_cast<std::size_t>(index)]);
    }
    void placeCell(int index, float place) override {
        if (Cell* cell = at(index)) cell->UpdatePosition(place);
    }

private:
    Cell* at(int index) const { return cells_[static_cast<std::size_t>(index)].get(); }

    std::vector<Item> items_;
    std::vector<engine::Ref<Cell>> cells_;
};

}  // namespace lumenhall
