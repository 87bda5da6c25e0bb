#pragma once
// Readable numbers, time strings and general helpers (placeholder until the economy lands).

#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class UtilityMgr : public SingletonBehaviour<UtilityMgr> {};

}  // namespace lumenhall
