#pragma once
// A pool of plain scene objects (the museum's exhibits): it hands out each copy's transform
// and does nothing special when it makes one.

#include "engine/core/Transform.h"
#include "game/museum/Pool.h"

namespace lumenhall {

class SceneObjectPool : public Pool<engine::Transform> {};

}  // namespace lumenhall
