#pragma once
// The figure of Virgo: its animator, moved on by named triggers from the scene.

#include "game/sky/ZodiacFigureAnim.h"

namespace lumenhall {

class Virgo : public ZodiacFigureAnim {};

}  // namespace lumenhall
