#pragma once
// The drawable area the game sees: the letterboxed game view inside the window,
// in pixels. The platform sets it before the first frame and on every resize;
// UI layout, pointer positions and camera projections all use it.

namespace engine {

struct Screen {
    int width = 540;     // pixels
    int height = 960;    // pixels
    float dpiScale = 1;  // drawable pixels per window point (2 on a high-DPI display)

    float aspect() const { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
};

}  // namespace engine
