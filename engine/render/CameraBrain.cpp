/*
 * Chooses the virtual camera with the highest activation serial and writes its pose to the real
 * camera, directly or through a blend. A blend runs from a stored starting pose to the target's
 * present pose, which is read again on every step.
 */
#include "engine/render/CameraBrain.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/EnabledSet.h"
#include "engine/render/VirtualCamera.h"

namespace engine {
namespace {
float ease(BlendCurve curve, float t) {
    t = clamp01(t);
    switch (curve) {
        case BlendCurve::Linear:
            return t;
        case BlendCurve::Cut:
            return 1;
        case BlendCurve::EaseInOut:
            break;
    }
    // Smoothstep, flat at both ends: t 0.25 gives about 0.16, and 0.5 gives 0.5.
    return t * t * (3 - 2 * t);
}

VirtualCamera* newestLive(Runtime& runtime) {
    VirtualCamera* best = nullptr;
    EnabledSet<VirtualCamera>::forEach(runtime, [&best](VirtualCamera* v) {
        if (!best || v->activationSerial() > best->activationSerial()) best = v;
    });
    return best;
}
}  // namespace

float CameraBrain::blendProgress() const {
    // This is the linear share of time elapsed, before easing.
    if (!blending_ || blendTime <= 0) return 1;
    return clamp01(blendElapsed_ / blendTime);
}

CameraBrain::Pose CameraBrain::poseOf(const VirtualCamera& vcam) const {
    const Transform& t = vcam.transform();
    return {t.position(), t.rotation(), vcam.fieldOfView};
}

void CameraBrain::apply(const Pose& pose) {
    transform().setPosition(pose.position);
    transform().setRotation(pose.rotation);
    if (Camera* cam = object().getComponent<Camera>()) cam->fieldOfView = pose.fov;
}

void CameraBrain::drive(float dt) {
    VirtualCamera* live = newestLive(runtime());
    if (!live) {
        // hadCamera_ stays set, so a camera that goes live after a gap is blended to, not cut to.
        active_ = nullptr;
        blending_ = false;
        return;
    }
    if (live != active_.get()) {
        bool first = !active_ && !blending_ && !hadCamera_;
        active_ = live;
        hadCamera_ = true;
        if (first || blendCurve == BlendCurve::Cut || blendTime <= 0) {
            blending_ = false;
        } else {
            // Blend from wherever the real camera is now, mid-blend included.
            Camera* cam = object().getComponent<Camera>();
            // Must be captured before apply() overwrites the transform further down.
            from_ = {transform().position(), transform().rotation(),
                     cam ? cam->fieldOfView : live->fieldOfView};
            blending_ = true;
            // No time is added on the step that switches, so the blend starts at weight 0 and the
            // real camera does not jump.
            blendElapsed_ = 0;
        }
    } else if (blending_) {
        blendElapsed_ += dt;
    }
    Pose to = poseOf(*live);
    // Ending the blend here writes the exact target pose on its last step. It also keeps a
    // blendTime lowered to 0 during a blend from reaching the division below.
    if (blending_ && blendElapsed_ >= blendTime) blending_ = false;
    if (!blending_) {
        apply(to);
        return;
    }
    float k = ease(blendCurve, blendElapsed_ / blendTime);
    // The weight moves position, rotation and field of view together, so they arrive at the same
    // time.
    apply({lerp(from_.position, to.position, k), slerp(from_.rotation, to.rotation, k),
           lerp(from_.fov, to.fov, k)});
}

void CameraBrain::onEnable() {
    EnabledSet<CameraBrain>::add(this);
}

void CameraBrain::onDisable() {
    EnabledSet<CameraBrain>::remove(this);
}

void CameraBrain::driveAll(Runtime& runtime) {
    EnabledSet<CameraBrain>::forEach(runtime, [&runtime](CameraBrain* b) {
        if (b->lifetime().alive()) b->drive(timeOf(runtime).deltaTime);
    });
}

}  // namespace engine
