#pragma once
// The sky: star layers, meteors and their shards, constellation unlocks.
// Until the sky is built it earns nothing offline.

#include "engine/util/BigInt.h"
#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class SkyMgr : public SingletonBehaviour<SkyMgr> {
public:
    void OnLoad() {}
    // Shards earned while the game was closed.
    engine::BigInt CalcOfflineShard() const { return engine::BigInt(0); }

protected:
    void Init() override {}
};

}  // namespace lumenhall
