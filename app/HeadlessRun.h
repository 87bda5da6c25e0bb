#pragma once

#include "app/Options.h"

namespace lumenhall::app {

// Builds "Main" (or the --scene asked for: "Title" waits for a tap that never
// comes), runs the simulated seconds at 30 frames per second as fast as the CPU
// allows, then goes to the background as a closing app does.
// Returns the process exit code.
int runHeadless(const Options& options);

}  // namespace lumenhall::app
