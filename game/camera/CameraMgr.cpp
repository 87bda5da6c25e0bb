/*
 * Turns pointer and touch input into rotation and movement of the main virtual camera. OnLoad
 * starts two per-frame streams: one handles press, drag, release and wheel in that order while no
 * menu is open and fewer than two touches are down, the other measures the pinch. A press stores
 * the pointer position and camera angles in startPos and camDir, which later drag frames update.
 * Wheel and pinch both end in tryMoveMain, which enforces the z range.
 */
#include "game/camera/CameraMgr.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/reactive/TimeStreams.h"
#include "engine/render/VirtualCamera.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

// A drag of 100 pixels turns the camera 10 degrees.
constexpr float kDegreesPerPixel = 0.1f;
constexpr float kYawLimit = 50;         // degrees either way
constexpr float kPitchLimit = 40;       // degrees either way
constexpr float kPinchStepLimit = 100;  // pixels of one frame's pinch that count

// Shortest text that reads back as the same float ("100", "-12.5").
std::string text(float v) {
    // Nothing here writes a terminator, so the string is built from the range up to `end`.
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

std::string text(engine::Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

bool menuIsOpen() {
    // Without a view manager the menu counts as closed, so camera input still works.
    ViewMgr* view = ViewMgr::Instance();
    return view && view->MenuIsOpen();
}

}  // namespace

void CameraMgr::OnLoad() {
    if (loaded_) return;  // a second call would double every movement
    loaded_ = true;
    engine::everyUpdate()
        .filter([this](int64_t) { return !menuIsOpen() && !MultiTapping(); })
        .subscribe([this](int64_t) {
            pressStep();
            dragStep();
            releaseStep();
            wheelStep();
        })
        .addTo(*this);
    // Kept off the filter above, which drops the very frames a pinch consists of.
    engine::everyUpdate().subscribe([this](int64_t) { pinchStep(); }).addTo(*this);
    OnPinch().subscribe([this](float delta) { onPinch(delta); }).addTo(*this);
}

bool CameraMgr::MultiTapping() const {
    return engine::inputOf(runtime()).touchCount() > 1;
}

float CameraMgr::GetMultiTapDistance() const {
    const engine::Input& input = engine::inputOf(runtime());
    if (input.touchCount() < 2) return 0;
    return (input.getTouch(0).position - input.getTouch(1).position).length();
}

void CameraMgr::setVcamTop(bool isOn) {
    if (engine::VirtualCamera* top = vcamTop.get()) top->object().setActive(isOn);
}

void CameraMgr::pressStep() {
    const engine::Input& input = engine::inputOf(runtime());
    if (!input.getMouseButtonDown(0)) return;
    int firstPointer = input.touchCount() > 0 ? input.getTouch(0).fingerId : 0;
    if (engine::eventSystemOf(runtime()).isPointerOverUI(firstPointer)) {
        // A drag whose release was missed (both fingers of a pinch lifted in
        // one frame) must not carry on under a press on the interface.
        isTouch = false;
        return;
    }
    engine::Vec2 at = input.mousePosition();
    startPos = {at.x, at.y, 0};
    // Read afresh at each press, because releaseStep clears camDir and the drag must go on from
    // the camera's present angles.
    if (engine::VirtualCamera* cam = vcamMain.get()) camDir = cam->transform().localEulerAngles();
    engine::Log::info("camDir 1 :" + text(camDir));
    if (ViewMgr* view = ViewMgr::Instance()) view->setNonOperationFlag(false);
    isTouch = true;
}

void CameraMgr::dragStep() {
    const engine::Input& input = engine::inputOf(runtime());
    engine::VirtualCamera* cam = vcamMain.get();
    if (!input.getMouseButton(0) || !isTouch || !cam) return;
    engine::Vec2 at = input.mousePosition();
    float dx = at.x - startPos.x;
    float dy = at.y - startPos.y;
    camDir.y -= dx * kDegreesPerPixel;
    camDir.x += dy * kDegreesPerPixel;
    // The angles read back in [0, 360): bring them to (-180, 180) before clamping.
    if (camDir.y >= 180) camDir.y -= 360;
    if (camDir.x >= 180) camDir.x -= 360;
    // Example: a yaw read as 350 and a drag of 30 pixels to the right give 347, then -13, which is
    // within the limit. Unwrapped, 347 would be clamped to 50 and the view would jump. The clamped
    // value is kept, so dragging back from a limit turns the camera at once.
    camDir.y = std::clamp(camDir.y, -kYawLimit, kYawLimit);
    camDir.x = std::clamp(camDir.x, -kPitchLimit, kPitchLimit);
    cam->transform().setLocalEulerAngles(camDir);
    // Makes the next dx and dy one frame's movement; otherwise the whole drag would be added again
    // each frame.
    startPos = {at.x, at.y, 0};
}

void CameraMgr::releaseStep() {
    if (!engine::inputOf(runtime()).getMouseButtonUp(0)) return;
    isTouch = false;
    camDir = {};
}

void CameraMgr::wheelStep() {
    tryMoveMain(engine::inputOf(runtime()).getAxis("Mouse ScrollWheel") * wheelSpd);
}

void CameraMgr::pinchStep() {
    if (!MultiTapping()) {
        lastPinchDistance_.reset();  // the gesture is over; the next one starts afresh
        return;
    }
    float distance = GetMultiTapDistance();
    // The first frame of a gesture only records its distance. If 200 pixels are followed by 230,
    // 30 is pushed.
    std::optional<float> previous = std::exchange(lastPinchDistance_, distance);
    if (previous) onPinchSbj.push(distance - *previous);
}

void CameraMgr::onPinch(float delta) {
    // With the default pinchSpd, a jump of 250 pixels counts as 100 and asks for 2 units.
    float x = std::clamp(delta, -kPinchStepLimit, kPinchStepLimit);
    if (tryMoveMain(x * pinchSpd)) engine::Log::info("pinch distance:" + text(x));
}

bool CameraMgr::tryMoveMain(float distance) {
    engine::VirtualCamera* cam = vcamMain.get();
    if (!cam) return false;
    // With forward along +z and the default limits, a step of 1.6 from z -6 would reach -4.4, past
    // -5, so the camera stays at -6 and false is returned.
    engine::Vec3 candidate = cam->transform().localPosition() + transform().forward() * distance;
    // A step that would leave the range is dropped whole.
    if (candidate.z < pinchFarZ || candidate.z > pinchNearZ) return false;
    cam->transform().setLocalPosition(candidate);
    return true;
}

}  // namespace lumenhall
