#pragma once
// The template of one museum exhibit, authored in code: a plinth with a small star globe
// resting on it. The exhibit pool of the "Main" scene makes its copies.

#include "engine/core/Prefab.h"

namespace lumenhall {

engine::Prefab exhibitTemplate();

}  // namespace lumenhall
