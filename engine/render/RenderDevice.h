#pragma once
// What the backend implements to draw a frame. SceneRenderer decides what is
// drawn and in which order and calls these; the backend only turns each call
// into GPU work. A headless run simply has no device.

#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace engine {

class Camera;
class Canvas;
class Material;
class MeshRenderer;
struct Screen;
struct UiDrawItem;

// One camera's share of the frame.
struct CameraView {
    Camera* camera = nullptr;
    Mat4 view;        // world -> view (GL: looking down -z)
    Mat4 projection;  // view -> clip
    Rect pixelRect;   // where on the game view, pixels, origin bottom-left
    // The sky to clear to (camera clears to the sky and a Skybox exists), else nullptr.
    Material* sky = nullptr;
    // Opaque renderers (by material queue, then render order), then blended
    // ones far to near. Each is drawn with its transform's localToWorldMatrix().
    std::vector<MeshRenderer*> renderers;
    // World-space UI roots this camera draws after its 3D (depth-tested, no
    // depth write), far to near.
    std::vector<Canvas*> worldCanvases;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual void beginFrame(const Screen& screen) = 0;
    // Clears per the camera's settings and draws its sky and renderers; its
    // world-space canvases follow as drawCanvas calls with this view.
    virtual void drawCamera(const CameraView& view) = 0;
    // `items` in draw order. For a world-space canvas `view` is the camera it is
    // drawn for; for a screen-space canvas it is nullptr and item matrices map to
    // screen pixels (origin bottom-left), drawn over everything.
    virtual void drawCanvas(const Canvas& canvas, const std::vector<UiDrawItem>& items,
                            const CameraView* view) = 0;
    virtual void endFrame() = 0;
};

}  // namespace engine
