#pragma once
// A real camera: draws the scene from its object's position, looking along the
// object's forward (+z), +x right, +y up. Screen coordinates everywhere in the
// engine are pixels with the origin at the bottom-left corner of the game view
// and y pointing up.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/render/Ray.h"

namespace engine {

class Runtime;

enum class CameraClear {
    Skybox,      // the scene's sky (Skybox component), or backgroundColor without one
    SolidColor,  // backgroundColor
    DepthOnly,   // keep the colour of cameras drawn before, clear depth
    Nothing,
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;   // world units
    float farClip = 1000;    // world units
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height, world units
    CameraClear clear = CameraClear::Skybox;
    Color backgroundColor{0.02f, 0.02f, 0.06f, 1};
    // Cameras draw in increasing depth; the higher one is on top.
    float depth = 0;
    // Bit per renderer layer; all by default.
    uint32_t cullingMask = 0xffffffffu;
    // Part of the game view this camera draws into, 0..1 of the screen.
    Rect viewport{0, 0, 1, 1};
    // The camera the game means by "the main camera" (pointer picking, popups).
    bool isMain = false;

    // Raised by the renderer around this camera's drawing (camera shake).
    Signal<Camera&> preRender;
    Signal<Camera&> postRender;

    // The first active main camera in the loaded scenes; failing that the first
    // active camera; nullptr when there is none.
    static Camera* main(Runtime& runtime);

    // Matrices for a screen of `screenW` x `screenH` pixels (GL conventions:
    // view space looks down -z, clip space -1..1).
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float screenW, float screenH) const;

    // x, y: screen pixels; z: world units in front of the camera (negative behind).
    Vec3 worldToScreenPoint(Vec3 world, float screenW, float screenH) const;
    Vec3 worldToScreenPoint(Vec3 world) const;  // on the runtime's screen
    // Inverse of worldToScreenPoint: the world point `screen.z` units in front.
    Vec3 screenToWorldPoint(Vec3 screen, float screenW, float screenH) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    // From the near plane through the pixel.
    Ray screenPointToRay(Vec2 screen, float screenW, float screenH) const;
    Ray screenPointToRay(Vec2 screen) const;
    // The viewport in pixels.
    Rect pixelRect(float screenW, float screenH) const;

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
