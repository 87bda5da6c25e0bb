#pragma once
// One special level of a planet: the planet menu's level bar runs from one to the next.

#include <cstdint>
#include <string>

#include "game/core/Enums.h"

namespace lumenhall {

struct PlntSpLvMst {
    std::string id;  // informative
    int32_t level = 0;
    PlntLvlEffType effType = PlntLvlEffType::StarsAdd;  // informative
    std::string effData;                                // informative
};

}  // namespace lumenhall
