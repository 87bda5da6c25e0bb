#pragma once
// The development-build debug menu (later).

#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class DebugMgr : public SingletonBehaviour<DebugMgr> {
public:
    void OnLoad() {}
};

}  // namespace lumenhall
