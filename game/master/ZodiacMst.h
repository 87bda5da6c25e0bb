#pragma once
// One constellation of the master table. Its index in the table is its index in the
// sky and in the constellation menu; its name is the text "zodiac_" + id.

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Enums.h"

namespace lumenhall {

struct ZodiacMst {
    std::string id;
    ZodiacLockCondType lockCondType = ZodiacLockCondType::PlntLv;
    // For PlntLv, [0] is the planet level (decimal) that unlocks it. The whole list is also
    // the format arguments of "zodiac_cond_plntlv".
    std::vector<std::string> lockCondParam;
    ItemType costItemType = ItemType::Shard;
    ItemType bonusItemType = ItemType::Shard;
    int32_t bonusRate = 0;  // percent; shown only, no gain formula reads it
};

}  // namespace lumenhall
