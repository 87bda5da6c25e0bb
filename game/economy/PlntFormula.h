#pragma once
// The planet's numbers at a level: upgrade cost, the money one visitor pays, the shards
// behind every shard gain. DataMgr applies them to the owned planet; the pacing check
// applies them to a whole run.

#include "engine/util/BigInt.h"
#include "game/master/PlntMst.h"

namespace lumenhall {

struct PlntFormula {
    // costFirst * costRateUp^(level - 1), truncated. In double precision while that is finite;
    // beyond the double range it is computed exactly from the float rate (a float is a whole
    // number times a power of two), so the cost keeps growing instead of becoming infinite.
    static engine::BigInt upgradeCost(int costFirst, float costRateUp, int level);

    // coefficient^(level - 1) * level + base in double precision, truncated to an int
    // (2147483647 above the int range).
    static int effectMoney(double coefficient, int base, int level);

    // effectFirst + effectRatePlus * (level - 1) + (level / spEachLv) * spRatePlus, the special
    // term 0 when spEachLv is 0; 2147483647 rather than a wrapped negative past the int range.
    static int effectShard(const PlntMst& plnt, int level);
};

}  // namespace lumenhall
