#pragma once
// A level counter fed with experience: each level needs level * 100 to pass.

namespace lumenhall {

class LvUpImpl {
public:
    int crntLv = 1;
    int nextExp = 100;  // experience the current level needs
    int crntExp = 0;    // experience gathered towards it

    void addExp(int num) {
        crntExp += num;
        checkLvUp();
    }
    // Passes every level the gathered experience pays for.
    void checkLvUp() {
        while (crntExp >= nextExp) {
            crntExp -= nextExp;
            crntLv += 1;
            nextExp = calcNextExp(crntLv);
        }
    }
    static int calcNextExp(int lv) { return lv * 100; }
};

}  // namespace lumenhall
