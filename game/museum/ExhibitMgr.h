#pragma once
// The museum's exhibits: a pool of exhibit objects the scene fills before the first frame.
// Nothing picks from it yet; the manager only has to exist when the game starts.

#include "engine/core/Ref.h"
#include "game/core/SingletonBehaviour.h"
#include "game/museum/SceneObjectPool.h"

namespace lumenhall {

class ExhibitMgr : public SingletonBehaviour<ExhibitMgr> {
public:
    engine::Ref<SceneObjectPool> exhibitPool;  // scene setting

    void OnLoad() {}
};

}  // namespace lumenhall
