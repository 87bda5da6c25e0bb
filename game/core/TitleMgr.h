#pragma once
// The title scene: opening video, tap to start, switch to "Main" (later).

#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class TitleMgr : public SingletonBehaviour<TitleMgr> {
public:
    void OnLoad() {}
};

}  // namespace lumenhall
