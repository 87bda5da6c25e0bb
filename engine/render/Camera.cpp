/*
 * Turns the camera's transform and lens settings into view and projection matrices, and converts
 * points between world and screen. The conversions all go through the pixel rectangle of the
 * viewport, so they also hold for a camera that draws into part of the screen. Enabled cameras
 * register in a shared set, which is where the main camera is looked up.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/render/EnabledSet.h"
#include "engine/render/Screen.h"

namespace engine {

void Camera::onEnable() {
    EnabledSet<Camera>::add(this);
}

void Camera::onDisable() {
    EnabledSet<Camera>::remove(this);
}

Camera* Camera::main(Runtime& runtime) {
    // Looked up every frame (billboards, face-camera canvases): no copy of the list.
    if (Camera* main = EnabledSet<Camera>::first(runtime, [](const Camera& c) { return c.isMain; }))
        return main;
    return EnabledSet<Camera>::first(runtime, [](const Camera&) { return true; });
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation alone, so the object's scale does not stretch the view.
    Mat4 cameraToWorld = Mat4::translation(t.position()) * Mat4::rotation(t.rotation());
    // The camera looks along +z; GL view space looks along -z.
    return Mat4::scale({1, 1, -1}) * cameraToWorld.inverse();
}

Mat4 Camera::projectionMatrix(float screenW, float screenH) const {
    Rect r = pixelRect(screenW, screenH);
    // A viewport without height falls back to aspect 1 instead of dividing by zero.
    float aspect = r.height > 0 ? r.width / r.height : 1;
    if (orthographic) {
        // Half extents: size 5 at aspect 2 shows an area 20 units wide and 10 high.
        float h = orthographicSize, w = orthographicSize * aspect;
        return Mat4::orthographic(-w, w, -h, h, nearClip, farClip);
    }
    return Mat4::perspective(fieldOfView, aspect, nearClip, farClip);
}

Rect Camera::pixelRect(float screenW, float screenH) const {
    return {viewport.x * screenW, viewport.y * screenH, viewport.width * screenW,
            viewport.height * screenH};
}

Vec3 Camera::worldToScreenPoint(Vec3 world, float screenW, float screenH) const {
    Rect r = pixelRect(screenW, screenH);
    Vec4 v = viewMatrix().transform({world.x, world.y, world.z, 1});
    Vec4 clip = projectionMatrix(screenW, screenH).transform(v);
    // In perspective, w nears 0 for a point level with the camera, and the substitute keeps the
    // division finite. A negative w is kept, so points behind the camera come out mirrored; check
    // that the returned z is positive before using x and y.
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    float nx = clip.x / w, ny = clip.y / w;
    // Maps -1..1 onto the viewport: nx 0.5 in a rectangle 1920 wide starting at 0 gives pixel
    // 1440. View space looks down -z, so the sign of z is flipped to give the distance in front.
    return {r.x + (nx + 1) * 0.5f * r.width, r.y + (ny + 1) * 0.5f * r.height, -v.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen, float screenW, float screenH) const {
    Rect r = pixelRect(screenW, screenH);
    float aspect = r.height > 0 ? r.width / r.height : 1;
    float nx = r.width > 0 ? (screen.x - r.x) / r.width * 2 - 1 : 0;
    float ny = r.height > 0 ? (screen.y - r.y) / r.height * 2 - 1 : 0;
    float d = screen.z;
    Vec3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect, ny * orthographicSize, d};
    } else {
        // Half the view height at distance d: 60 degrees at 10 units gives about 5.77.
        float halfH = std::tan(fieldOfView * kDegToRad * 0.5f) * d;
        local = {nx * halfH * aspect, ny * halfH, d};
    }
    const Transform& t = transform();
    // Scale is left out here as in viewMatrix(), or the two conversions would stop being inverses.
    return t.position() + t.rotation() * local;
}

Ray Camera::screenPointToRay(Vec2 screen, float screenW, float screenH) const {
    Vec3 nearPoint = screenToWorldPoint({screen.x, screen.y, nearClip}, screenW, screenH);
    if (orthographic) return {nearPoint, transform().forward()};
    // A second point on the same pixel, one unit deeper, gives the direction of a perspective ray.
    Vec3 farPoint = screenToWorldPoint({screen.x, screen.y, nearClip + 1}, screenW, screenH);
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Screen& s = screenOf(runtime());
    return worldToScreenPoint(world, static_cast<float>(s.width), static_cast<float>(s.height));
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    const Screen& s = screenOf(runtime());
    return screenToWorldPoint(screen, static_cast<float>(s.width), static_cast<float>(s.height));
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    const Screen& s = screenOf(runtime());
    return screenPointToRay(screen, static_cast<float>(s.width), static_cast<float>(s.height));
}

}  // namespace engine
