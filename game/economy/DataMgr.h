#pragma once
// The player's wallet, planets and constellations (placeholder until the economy lands).

#include "engine/util/BigInt.h"
#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class DataMgr : public SingletonBehaviour<DataMgr> {
public:
    void OnLoad() {}
    void addMoney(const engine::BigInt& amount) { money = money + amount; }
    void addShard(const engine::BigInt& amount) { shard = shard + amount; }
    engine::BigInt money{0};
    engine::BigInt shard{0};
};

}  // namespace lumenhall
