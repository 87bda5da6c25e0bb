#pragma once
// A stand-alone purse for scene bindings: an int money counter and free and paid stones.
// Additions saturate (UtilityMgr::SumInt); spending stones takes the paid ones first.

#include <array>

#include "engine/core/Component.h"
#include "game/core/Enums.h"

namespace lumenhall {

class CnsmMoneyImpl : public engine::Component {
public:
    int moneyNum = 0;
    std::array<int, 2> stoneNum{};  // by StoneType: free, paid

    void addMoney(int num);
    bool cnsmMoney(int num);
    void addFreeStone(int num);
    void addPaidStone(int num);
    // False, with nothing spent, when the stones do not cover num or num is negative.
    bool cnsmStone(int num);

    int& stones(StoneType type) { return stoneNum[static_cast<std::size_t>(type)]; }
};

}  // namespace lumenhall
