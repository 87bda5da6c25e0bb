#pragma once
// The figure of Capricorn: its animator, moved on by named triggers from the scene.

#include "game/sky/ZodiacFigureAnim.h"

namespace lumenhall {

class Capricorn : public ZodiacFigureAnim {};

}  // namespace lumenhall
