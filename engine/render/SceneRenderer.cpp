/*
 * Builds each frame from the enabled cameras, renderers and canvases and passes it to the device
 * in draw order. gather() takes one snapshot of the scene, and viewOf() filters and sorts it for
 * each camera by layer, blend class and distance. The lists hold plain pointers and are not
 * refreshed during a frame, so a renderer enabled by a camera hook is first drawn in the next one.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/render/Camera.h"
#include "engine/render/EnabledSet.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Skybox.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {
struct Scene3d {
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> renderers;
    std::vector<Canvas*> worldCanvases;
    std::vector<Canvas*> screenCanvases;
};

Scene3d gather(Runtime& runtime) {
    Scene3d s;
    s.cameras = EnabledSet<Camera>::of(runtime);
    for (MeshRenderer* r : EnabledSet<MeshRenderer>::of(runtime)) {
        if (r->isDrawn()) s.renderers.push_back(r);
    }
    for (Canvas* canvas : Canvas::roots(runtime))
        (canvas->mode == CanvasMode::ScreenSpace ? s.screenCanvases : s.worldCanvases)
            .push_back(canvas);
    // Stable, so cameras of equal depth keep their order in the enabled set from frame to frame.
    // The same holds for canvases of equal sorting order.
    std::stable_sort(s.cameras.begin(), s.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    std::stable_sort(
        s.screenCanvases.begin(), s.screenCanvases.end(),
        [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return s;
}

// The range is tested before the shift, because shifting a 32-bit value by 32 or more, or by a
// negative count, is undefined. A mask of 5 (bits 0 and 2) accepts layers 0 and 2; layer 32
// matches no mask.
bool onLayer(uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

CameraView viewOf(Camera& cam, const Scene3d& s, const Screen& screen, Material* sky) {
    float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    CameraView v;
    v.camera = &cam;
    v.view = cam.viewMatrix();
    v.projection = cam.projectionMatrix(w, h);
    v.pixelRect = cam.pixelRect(w, h);
    v.sky = cam.clear == CameraClear::Skybox ? sky : nullptr;
    Vec3 eye = cam.transform().position();
    std::vector<MeshRenderer*> opaque, blended;
    for (MeshRenderer* r : s.renderers) {
        if (!onLayer(cam.cullingMask, r->layer)) continue;
        (r->sharedMaterial()->blend == BlendMode::Opaque ? opaque : blended).push_back(r);
    }
    // The queue decides first and renderOrder only breaks ties: queue 10 with order 5 draws before
    // queue 11 with order 0. Distance plays no part here.
    std::stable_sort(opaque.begin(), opaque.end(), [](MeshRenderer* a, MeshRenderer* b) {
        int qa = a->sharedMaterial()->renderQueue, qb = b->sharedMaterial()->renderQueue;
        return qa != qb ? qa < qb : a->renderOrder < b->renderOrder;
    });
    // Blended: by queue and order, then far to near.
    std::vector<std::pair<MeshRenderer*, float>> byDistance;
    // Measured once per renderer, from its transform's position to the camera's, so the sort
    // compares stored numbers.
    for (MeshRenderer* r : blended)
        byDistance.emplace_back(r, distance(r->transform().position(), eye));
    std::stable_sort(byDistance.begin(), byDistance.end(), [](const auto& a, const auto& b) {
        int qa = a.first->sharedMaterial()->renderQueue,
            qb = b.first->sharedMaterial()->renderQueue;
        if (qa != qb) return qa < qb;
        if (a.first->renderOrder != b.first->renderOrder)
            return a.first->renderOrder < b.first->renderOrder;
        // Reached only when queue and order are both equal. Of two such renderers at distances 8
        // and 3, the one at 8 draws first and the nearer blends over it.
        return a.second > b.second;
    });
    v.renderers = std::move(opaque);
    for (auto& [r, d] : byDistance) v.renderers.push_back(r);
    // World UI blends over the 3D: far to near.
    std::vector<std::pair<Canvas*, float>> canvases;
    for (Canvas* c : s.worldCanvases) {
        if (onLayer(cam.cullingMask, c->layer))
            canvases.emplace_back(c, distance(c->transform().position(), eye));
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (auto& [c, d] : canvases) v.worldCanvases.push_back(c);
    return v;
}
}  // namespace

// Runs neither the canvas update nor the camera hooks, so its views differ from those render()
// draws when a pre-render hook moves a camera.
std::vector<CameraView> SceneRenderer::collectViews(Runtime& runtime) {
    Scene3d s = gather(runtime);
    Material* sky = Skybox::current(runtime);
    std::vector<CameraView> views;
    for (Camera* cam : s.cameras) views.push_back(viewOf(*cam, s, screenOf(runtime), sky));
    return views;
}

void SceneRenderer::render(Runtime& runtime, RenderDevice& device) {
    // Must come before any canvas is drawn, as the draw lists are collected from the updated
    // canvases.
    Canvas::updateAll(runtime);
    Scene3d s = gather(runtime);
    Material* sky = Skybox::current(runtime);
    device.beginFrame(screenOf(runtime));
    for (Camera* cam : s.cameras) {
        // A hook may destroy the camera it is called for. The Ref tells whether it still exists,
        // which the plain pointer cannot, and is checked after preRender and again before
        // postRender.
        Ref<Camera> alive = cam;
        cam->preRender.emit(*cam);
        if (!alive) continue;
        // Built after the pre-render hooks, which may move the camera (shake).
        CameraView view = viewOf(*cam, s, screenOf(runtime), sky);
        device.drawCamera(view);
        for (Canvas* canvas : view.worldCanvases) {
            // Takes the camera's own rotation, so the canvas lies parallel to the picture plane
            // and is not aimed at the camera's position. Set before collect(), so the items are
            // gathered from the turned canvas.
            if (canvas->faceCamera) canvas->transform().setRotation(cam->transform().rotation());
            device.drawCanvas(*canvas, UiDrawList::collect(*canvas), &view);
        }
        if (alive) cam->postRender.emit(*cam);
    }
    // Drawn once per frame, after the last camera, and even when there is no camera at all.
    for (Canvas* canvas : s.screenCanvases)
        device.drawCanvas(*canvas, UiDrawList::collect(*canvas), nullptr);
    device.endFrame();
}

}  // namespace engine
