#pragma once
// Drag, pinch and wheel control of the museum camera (coming with camera control).

#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class CameraMgr : public SingletonBehaviour<CameraMgr> {
public:
    void OnLoad() {}
};

}  // namespace lumenhall
