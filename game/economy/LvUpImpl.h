#pragma once
// A level counter fed with experience: each level needs level * 100 to pass.

#include <stdexcept>
#include <string>

namespace lumenhall {

class LvUpImpl {
public:
    int crntLv = 1;
    int nextExp = 100;  // experience the current level needs; must be above 0
    int crntExp = 0;    // experience gathered towards it

    // A nextExp of 0 or less (set by hand: the counter never computes one) would pay for
    // levels without end, so both calls throw std::invalid_argument and change nothing.
    void addExp(int num) {
        requirePositiveNextExp();
        crntExp += num;
        checkLvUp();
    }
    // Passes every level the gathered experience pays for.
    void checkLvUp() {
        requirePositiveNextExp();
        while (crntExp >= nextExp) {
            crntExp -= nextExp;
            crntLv += 1;
            nextExp = calcNextExp(crntLv);
        }
    }
    static int calcNextExp(int lv) { return lv * 100; }

private:
    void requirePositiveNextExp() const {
        if (nextExp <= 0) {
            throw std::invalid_argument("a level needs more than 0 experience to pass, not " +
                                        std::to_string(nextExp));
        }
    }
};

}  // namespace lumenhall
