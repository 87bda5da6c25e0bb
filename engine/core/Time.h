#pragma once
// Frame clocks, advanced once per frame by the runtime.

#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0;              // seconds of scaled time this frame (dt x timeScale)
    float unscaledDeltaTime = 0;      // seconds of frame time, unscaled
    float timeScale = 1;              // 0 pauses scaled time
    double time = 0;                  // seconds of scaled time since start
    double unscaledTime = 0;          // seconds of frame time since start
    double realtimeSinceStartup = 0;  // wall seconds since the runtime was made
    int64_t frameCount = 0;           // frames stepped so far; 1 during the first frame
};

}  // namespace engine
