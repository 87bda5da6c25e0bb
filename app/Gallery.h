#pragma once
// The gallery: one PNG per screen of the game at 1080 x 1920 in one language,
// for looking at the whole game at once (and comparing two builds of it).

#include "app/Options.h"

namespace lumenhall::app {

// Plays a fresh museum in an offscreen-capable window, from the title through
// the menus, dialogs, the projection show, a meteor and a heart, writing each
// screen as DIR/NN-name.png. Exit code 0 when every picture was written.
int runGallery(const Options& options);

}  // namespace lumenhall::app
