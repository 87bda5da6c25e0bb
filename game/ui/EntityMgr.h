#pragma once
// Effects, speech bubbles and floating popups at world or UI positions (later).

#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class EntityMgr : public SingletonBehaviour<EntityMgr> {
public:
    void OnLoad() {}
};

}  // namespace lumenhall
