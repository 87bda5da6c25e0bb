#pragma once
// The windowed run of the game: the SDL window, GPU drawing, sound and input.

#include "app/Options.h"

namespace lumenhall::app {

// Opens the game in a window and runs it until the window closes; the exit code.
int runWindowedGame(const Options& options);

}  // namespace lumenhall::app
