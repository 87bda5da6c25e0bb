#pragma once
// One entry of the constellation list: the constellation's master record.

#include "game/master/ZodiacMst.h"

namespace lumenhall {

struct ZodiacMenuItemData {
    ZodiacMst Mst;
};

}  // namespace lumenhall
