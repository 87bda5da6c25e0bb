#pragma once
// The museum: visitor capacity, income rates, offline money and the tutorial
// progress. Until the museum is built it holds the tutorial flags the save
// slots carry and earns nothing offline.

#include "engine/util/BigInt.h"
#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class MuseumMgr : public SingletonBehaviour<MuseumMgr> {
public:
    int crntTutorialFlag = 0;      // tutorial step reached; saved in the slots
    int crntTutorialBackFlag = 0;  // step to resume from after a restart; saved in the slots

    void OnLoad() {}
    // Records the tutorial step just started; the guidance of each step comes with the tutorial.
    void doTutorial(int flag) { crntTutorialFlag = flag; }
    // Money earned while the game was closed.
    engine::BigInt CalcOfflineMoney() const { return engine::BigInt(0); }
};

}  // namespace lumenhall
