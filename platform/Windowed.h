#pragma once
// The windowed game: what main() calls when it does not run headless.

#include <thread>

#include "platform/WindowedOptions.h"

namespace engine {
class Runtime;
}

namespace platform {

// Exit codes of runWindowed.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 2;   // a script that does not parse, a screenshot not written
inline constexpr int kExitNoDisplay = 3;  // no window could be opened ("try --headless")
inline constexpr int kExitNoDevice = 4;   // a window, but no fonts or no GL ES programs

// Opens the window, installs the devices into `runtime` (screen size, renderer,
// input, sound, text metrics, generated icons) and runs frames until the window
// closes, the game quits, --quit-after passes or the --screenshot is written.
// Scenes are registered and the first one requested by the caller beforehand;
// it loads in the first frame, after the devices exist. A closed window leaves
// the app paused; the caller then ends the game (quitting) as it does headless.
int runWindowed(const WindowedOptions& options, engine::Runtime& runtime);

// Starts loading the GL driver on a thread of its own, so that the window opens sooner: with
// Mesa's software rasteriser the driver's libraries (LLVM) take longer to load than everything
// the game sets up before its window. Call it first thing, before the save files are read; the
// thread ends by itself (dropping it waits for it). None when there is no display to open a
// window on. The window's size is the one it will open at.
std::jthread loadGlDriverAhead(int windowWidth, int windowHeight);

// Starts SDL's video and loads its GL library (GLX on X11, which sets up the driver for the
// display) on a thread of its own, for the window to take over when it opens: about 30 ms of
// the window's start that then runs while the save files, the scenes and the fonts load.
// Call it right after loadGlDriverAhead; until the window takes it over the caller makes no
// other call to SDL's video. None when there is no display to open a window on. The window's
// size is the one it will open at.
std::shared_ptr<VideoAhead> startVideoAhead(int windowWidth, int windowHeight);

}  // namespace platform
