#pragma once
// The game's own data for tests: the shipped master tables, and the planet
// raised to a level the way the planet menu raises it.

#include "game/master/MasterData.h"

namespace lumenhall::testing {

// The shipped master data, loaded once per test run (read-only, as in the game).
const MasterData& gameMaster();

// Sets the planet of the running game one level below `lv` and levels it up, as
// the planet menu does (the level's constellations unlocked, the level announced).
// A failed level-up fails the test.
void levelUpTo(int lv);

}  // namespace lumenhall::testing
