#pragma once
// Reaching the visitors of a running GameWorld: those in the museum, their hearts, the
// wallet (the planet level the player buys is testing::levelUpTo).

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/util/BigInt.h"
#include "game/economy/DataMgr.h"
#include "game/museum/VisitorMgr.h"
#include "game/museum/VisitorObjCtrl.h"
#include "tests/support/GameData.h"

namespace lumenhall::testing {

// The visitors handed out by the pool and switched on, in the pool's name order.
inline std::vector<VisitorObjCtrl*> visitorsInMuseum() {
    std::vector<VisitorObjCtrl*> found;
    VisitorMgr* mgr = VisitorMgr::Instance();
    if (!mgr || !mgr->visitorPool) return found;
    for (const auto& [name, copy] : mgr->visitorPool->usedObjMap()) {
        engine::Object* object = copy.get();
        if (object && object->activeSelf()) found.push_back(object->getComponent<VisitorObjCtrl>());
    }
    return found;
}

inline int heartsShown() {
    int shown = 0;
    for (VisitorObjCtrl* v : visitorsInMuseum()) shown += v->IsHeart() ? 1 : 0;
    return shown;
}

inline engine::BigInt money() {
    return DataMgr::Instance()->myItemMap.at(ItemType::Money).num;
}

// Money paid into the wallet plus what waits to be paid: the visitors' earnings so far.
inline engine::BigInt earned() {
    return money() + engine::BigInt(VisitorMgr::Instance()->noShowCount);
}

}  // namespace lumenhall::testing
