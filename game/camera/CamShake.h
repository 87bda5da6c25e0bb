#pragma once
// Shakes a camera for a moment without disturbing whatever moves it: the offset
// is added just before the camera draws and taken off right after, so camera
// control and the virtual-camera rig never see the displaced position.
//
// Several shakers may act on one camera. Per camera they share the position
// recorded before the first displacement of the frame, and a shaker moves the
// camera further only with an offset larger than any applied so far that frame;
// every one of them puts the camera back to that one recorded position.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/math/Math.h"
#include "engine/task/Task.h"

namespace engine {
class Camera;
}

namespace lumenhall {

class CamShake : public engine::Component {
public:
    // Disabling the component removes its render hooks only when this is set.
    bool shakeCam = false;
    // The main camera when the component is created.
    engine::Ref<engine::Camera> targetCam;
    // Shake direction: the camera's right vector turned this many degrees about its forward.
    float shakeAngle = 90;
    // A new shakeAngle in [0, 180] after each full back-and-forth.
    bool randomShakeAngle = false;
    float shakeDuration = 0.5f;  // seconds of one pass
    float shakeDelay = 0;        // seconds before the shake starts
    int shakeRepeat = 1;         // passes
    float shakeStep = 0.03f;     // seconds, the least time between offset changes
    float shakeStrength = 0.1f;  // world units, the offset at the start of a pass
    // Weakens the shake with the distance from the camera to this object.
    bool useFalloff = false;
    float falloffMin = 10;  // world units: full strength up to here
    float falloffMax = 20;  // world units: no shake from here on
    engine::TaskHandle shakeTask;
    float shakeOffset = 0;  // world units along the shake direction, signed
    // The render hooks act only while this is set.
    bool camIsShaking = false;

    // What the shakers of one camera share within a frame.
    struct CamFrame {
        engine::Vec3 camInitPos;     // before the frame's first displacement
        int64_t lastFrame = -1;      // frame number camInitPos was recorded in
        float crntFrameMaxPow = -1;  // largest offset applied this frame
    };
    // The shared record of `cam`, made on first use.
    static CamFrame& frameOf(engine::Camera& cam);

    // Restarts from the delay when a shake is already running.
    void StartCameraShake();
    void StopCameraShake();

    void OnCamPreRender(engine::Camera& cam);
    void OnCamPostRender(engine::Camera& cam);

protected:
    void awake() override;
    void onDisable() override;
    void onDestroy() override;

private:
    engine::Task shake();
    // 1 at falloffMin and nearer, 0 at falloffMax and farther.
    float falloffAt(float distance) const;
    void removeHooks();

    engine::Subscription preRenderHook_;
    engine::Subscription postRenderHook_;
};

}  // namespace lumenhall
