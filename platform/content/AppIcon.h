#pragma once
// The application's icon: the game's ringed planet on a rounded tile of night sky with a few
// stars. The build writes it in the freedesktop sizes (tools/icons), the window sets it as its
// icon, so the desktop and the window show the same picture.

#include <memory>

#include "engine/render/Texture.h"

namespace platform {

// Sizes the build writes (share/icons/hicolor/NxN/apps/lumenhall.png).
inline constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// The icon, `size` pixels square (at least 8), transparent outside the tile's rounded corners.
std::shared_ptr<engine::Texture> makeAppIcon(int size);

}  // namespace platform
