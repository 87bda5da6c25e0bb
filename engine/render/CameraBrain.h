#pragma once
// Sits on the real camera's object and drives that camera from the virtual
// cameras. Each frame, in the render phase, it picks the most recently
// activated live VirtualCamera and moves the real camera's position, rotation
// and field of view to it. When the pick changes it blends from the real
// camera's pose at that moment to the new camera over `blendTime` seconds with
// an ease-in-out curve; the target is followed live during the blend. With no
// live virtual camera the real camera stays where it was. The first pick is a
// cut.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class Camera;
class Runtime;
class VirtualCamera;

enum class BlendCurve { EaseInOut, Linear, Cut };

class CameraBrain : public Component {
public:
    float blendTime = 0.5f;  // seconds of scaled time
    BlendCurve blendCurve = BlendCurve::EaseInOut;

    VirtualCamera* activeVirtualCamera() const { return active_.get(); }
    bool isBlending() const { return blending_; }
    // 0 at the start of a blend, 1 at its end (and whenever not blending).
    float blendProgress() const;

    // One step for this brain: picks, blends and writes the camera.
    void drive(float dt);
    // Every active brain of the runtime; the runtime calls it in the render phase.
    static void driveAll(Runtime& runtime);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    struct Pose {
        Vec3 position;
        Quat rotation;
        float fov = 60;
    };
    void apply(const Pose& pose);
    Pose poseOf(const VirtualCamera& vcam) const;

    Ref<VirtualCamera> active_;
    bool hadCamera_ = false;  // after the first pick every switch blends
    bool blending_ = false;
    float blendElapsed_ = 0;
    Pose from_;
};

}  // namespace engine
