#pragma once
// The figure of Cassiopeia: its animator, moved on by named triggers from the scene.

#include "game/sky/ZodiacFigureAnim.h"

namespace lumenhall {

class Cassiopeia : public ZodiacFigureAnim {};

}  // namespace lumenhall
