#pragma once
// Sprites by id (placeholder until the master data lands).

#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class SprMgr : public SingletonBehaviour<SprMgr> {};

}  // namespace lumenhall
