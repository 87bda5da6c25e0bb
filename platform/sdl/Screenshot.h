#pragma once
// PNG screenshots of the GL framebuffer.
// Does: read back a rectangle of the current framebuffer, flip it to top-first, write PNG.
// Does not: choose the moment (the frame loop does), scale.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/SdlWindow.h"

namespace platform {

// Reads `area` of the framebuffer just drawn: RGBA8, top row first, opaque.
std::vector<uint8_t> readPixels(const Viewport& area);

// Reads `area` of the framebuffer just drawn (before the swap) and writes it to
// `path`. Returns false with `error` set when the file cannot be written.
bool writeScreenshot(const Viewport& area, const std::string& path, std::string& error);

}  // namespace platform
