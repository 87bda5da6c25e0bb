#pragma once
// The constellation list: a row of constellation cells that scrolls sideways, the
// selected constellation centred (MenuScrollView).

#include "game/ui/MenuScrollView.h"
#include "game/ui/ZodiacMenuCell.h"
#include "game/ui/ZodiacMenuItemData.h"

namespace lumenhall {

class ZodiacMenuScrollView : public MenuScrollView<ZodiacMenuCell, ZodiacMenuItemData> {};

}  // namespace lumenhall
