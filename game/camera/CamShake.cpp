#include "game/camera/CamShake.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace lumenhall {
namespace {

struct SharedFrame {
    engine::Ref<engine::Camera> cam;
    CamShake::CamFrame frame;
};

// Kept per camera: a record shared by every camera would put a second shaken
// camera back at the first one's position.
std::vector<std::unique_ptr<SharedFrame>>& sharedFrames() {
    static std::vector<std::unique_ptr<SharedFrame>> all;
    return all;
}

}  // namespace

CamShake::CamFrame& CamShake::frameOf(engine::Camera& cam) {
    auto& all = sharedFrames();
    // A destroyed camera's record goes; a new camera may reuse its address.
    std::erase_if(all, [](const auto& s) { return !s->cam; });
    for (auto& s : all) {
        if (s->cam.get() == &cam) return s->frame;
    }
    all.push_back(std::make_unique<SharedFrame>(SharedFrame{&cam, CamFrame{}}));
    return all.back()->frame;
}

void CamShake::awake() {
    targetCam = engine::Camera::main(runtime());
}

void CamShake::StartCameraShake() {
    shakeTask.stop();
    // Replacing the hooks, never adding a second pair, so a restart shakes once.
    removeHooks();
    if (engine::Camera* cam = targetCam.get()) {
        preRenderHook_ = cam->preRender.connect([this](engine::Camera& c) { OnCamPreRender(c); });
        postRenderHook_ =
            cam->postRender.connect([this](engine::Camera& c) { OnCamPostRender(c); });
    }
    shakeOffset = 0;
    camIsShaking = true;
    shakeTask = startTask(shake());
}

void CamShake::StopCameraShake() {
    camIsShaking = false;
    shakeTask.stop();
    removeHooks();
}

void CamShake::OnCamPreRender(engine::Camera& cam) {
    if (!camIsShaking || targetCam.get() != &cam) return;
    CamFrame& shared = frameOf(cam);
    const int64_t frame = engine::timeOf(runtime()).frameCount;
    engine::Transform& t = cam.transform();
    if (shared.lastFrame < frame) {
        shared.camInitPos = t.position();
        shared.lastFrame = frame;
        shared.crntFrameMaxPow = -1;
    }
    if (shakeOffset > shared.crntFrameMaxPow) {
        shared.crntFrameMaxPow = shakeOffset;
        engine::Vec3 direction =
            (engine::Quat::angleAxis(shakeAngle, t.forward()) * t.right()).normalized();
        t.setPosition(t.position() + direction * shakeOffset);
    }
}

void CamShake::OnCamPostRender(engine::Camera& cam) {
    if (!camIsShaking || targetCam.get() != &cam) return;
    const CamFrame& shared = frameOf(cam);
    // Only a position recorded this frame is the camera's own.
    if (shared.lastFrame == engine::timeOf(runtime()).frameCount)
        cam.transform().setPosition(shared.camInitPos);
}

void CamShake::onDisable() {
    stopAllTasks();
    // The hooks may stay, but with the task gone nothing would ever bring the
    // offset back to zero: the camera would draw displaced from now on.
    shakeOffset = 0;
    camIsShaking = false;
    if (shakeCam) removeHooks();
}

void CamShake::onDestroy() {
    // The camera may outlive this component; its signals must not call into it.
    removeHooks();
}

void CamShake::removeHooks() {
    preRenderHook_.dispose();
    postRenderHook_.dispose();
}

float CamShake::falloffAt(float distance) const {
    if (falloffMax <= falloffMin) return distance <= falloffMin ? 1.0f : 0.0f;
    return 1 - engine::clamp01((distance - falloffMin) / (falloffMax - falloffMin));
}

engine::Task CamShake::shake() {
    co_await engine::seconds(shakeDelay);
    const engine::Time& clock = engine::timeOf(runtime());
    float t = 0;
    float sign = 1;
    float step = 0;
    float falloff = 0;
    shakeOffset = 0;
    int passes = shakeRepeat;
    while (t < shakeDuration) {
        step += clock.deltaTime;
        if (step > shakeStep) {
            step = 0;
            if (useFalloff) {
                engine::Camera* cam = targetCam.get();
                falloff = cam ? falloffAt(engine::distance(cam->transform().position(),
                                                           transform().position()))
                              : 0;
            }
            // Out of reach of a falloff shake, the offset keeps its value and
            // the sign does not turn.
            const bool update = falloff > 0 || !useFalloff;
            if (update) {
                const float strength =
                    falloff > 0 && useFalloff ? falloff * shakeStrength : shakeStrength;
                shakeOffset =
                    engine::lerp(strength, 0.0f, engine::clamp01(t / shakeDuration)) * sign;
                const bool wasNegative = sign < 0;
                sign = -sign;
                if (wasNegative && randomShakeAngle)
                    shakeAngle = engine::randomOf(runtime()).range(0.0f, 180.0f);
            }
        }
        t += clock.deltaTime;
        co_await engine::nextFrame();
        if (t >= shakeDuration) {
            --passes;
            if (passes > 0) t -= shakeDuration;
        }
    }
    shakeOffset = 0;
    StopCameraShake();
}

}  // namespace lumenhall
