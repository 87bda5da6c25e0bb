/*
 * Writes an item's caption into the cell's name label, and does nothing without a label.
 */
#include "game/ui/ExhibitMenuCell.h"

#include "engine/ui/Label.h"
#include "game/ui/ExhibitMenuItemData.h"

namespace lumenhall {

void ExhibitMenuCell::UpdateContent(const ExhibitMenuItemData& item) {
    if (engine::Label* name = nameText.get()) name->setText(item.Message);
}

}  // namespace lumenhall
