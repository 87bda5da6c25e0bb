#include "game/economy/CnsmMoneyImpl.h"

#include <limits>

#include "game/economy/UtilityMgr.h"

namespace lumenhall {

void CnsmMoneyImpl::addMoney(int num) {
    moneyNum = UtilityMgr::SumInt(moneyNum, num);
}

bool CnsmMoneyImpl::cnsmMoney(int num) {
    if (moneyNum < num) return false;
    // Subtracting in 64 bits: negating the most negative int would itself overflow.
    const long long rest = static_cast<long long>(moneyNum) - num;
    moneyNum = rest > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                      : static_cast<int>(rest);
    return true;
}

void CnsmMoneyImpl::addFreeStone(int num) {
    stones(StoneType::free) = UtilityMgr::SumInt(stones(StoneType::free), num);
}

void CnsmMoneyImpl::addPaidStone(int num) {
    stones(StoneType::paid) = UtilityMgr::SumInt(stones(StoneType::paid), num);
}

bool CnsmMoneyImpl::cnsmStone(int num) {
    // A negative spend would add stones, past the int range for the most negative one.
    if (num < 0) return false;
    int& paid = stones(StoneType::paid);
    int& free = stones(StoneType::free);
    if (static_cast<long long>(free) + paid < num) return false;
    if (paid >= num) {
        paid -= num;
    } else {
        num -= paid;
        paid = 0;
        free -= num;
    }
    return true;
}

}  // namespace lumenhall
