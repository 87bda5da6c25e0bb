#pragma once
// The draw order of a frame, kept in the engine so every backend agrees and
// tests can check it:
//   1. UI layout follows the screen size;
//   2. each active camera by increasing depth: its pre-render hooks, its sky,
//      opaque 3D, blended 3D, the world-space UI roots on its layers, its
//      post-render hooks;
//   3. screen-space UI roots by increasing sorting order, over everything.
// The camera rig has already placed the cameras (the runtime's render phase).

#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

class Runtime;

class SceneRenderer {
public:
    static void render(Runtime& runtime, RenderDevice& device);
    // The camera views of this frame, in draw order (used by render()).
    static std::vector<CameraView> collectViews(Runtime& runtime);
};

}  // namespace engine
