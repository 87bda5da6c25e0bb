#pragma once
// The planet's cost and shard-effect curves. The game has one planet, "normal".

#include <cstdint>
#include <string>

namespace lumenhall {

struct PlntMst {
    std::string id;
    int32_t maxLv = 0;           // informative; no rule reads it
    int32_t costFirst = 0;       // upgrade cost at level 1
    float costRateUp = 0;        // cost growth per level: costFirst * costRateUp^(L-1)
    int32_t effectFirst = 0;     // shard effect at level 1
    int32_t effectRatePlus = 0;  // shard effect added per level above 1
    int32_t spEachLv = 0;        // special step; 0 means no special bonus
    int32_t spRatePlus = 0;      // shard effect added per completed spEachLv step
};

}  // namespace lumenhall
