#pragma once
// A test figure: an animator moved on by named triggers, as the constellations have.

#include "game/sky/ZodiacFigureAnim.h"

namespace lumenhall {

class ZodiacTest : public ZodiacFigureAnim {};

}  // namespace lumenhall
