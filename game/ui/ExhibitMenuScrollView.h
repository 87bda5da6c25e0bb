#pragma once
// The exhibit list: a row of exhibit cells that scrolls sideways, the selected
// exhibit centred (MenuScrollView).

#include "game/ui/ExhibitMenuCell.h"
#include "game/ui/ExhibitMenuItemData.h"
#include "game/ui/MenuScrollView.h"

namespace lumenhall {

class ExhibitMenuScrollView : public MenuScrollView<ExhibitMenuCell, ExhibitMenuItemData> {};

}  // namespace lumenhall
