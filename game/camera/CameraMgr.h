#pragma once
// The game's cameras, and the player's touches on the sky turned into camera
// movement: one finger turns the main virtual camera within limits, two
// fingers (or the mouse wheel) move it along the manager's forward axis within
// limits, and a touch on the scene tells the view manager the player is back.
// The camera rig switches views by activating virtual cameras; nothing here
// tweens or blends. Input is read only after OnLoad, at the end of start-up.

#include <optional>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/reactive/EventStream.h"
#include "engine/reactive/Observable.h"
#include "game/core/SingletonBehaviour.h"

namespace engine {
class Camera;
class VirtualCamera;
}  // namespace engine

namespace lumenhall {

class CameraMgr : public SingletonBehaviour<CameraMgr> {
public:
    engine::Ref<engine::Camera> mainCam;    // the real scene camera
    engine::Ref<engine::Camera> mainUICam;  // renders world-space UI (given to canvases)
    // The normal view: dragging turns it, pinching moves it; its rotation is
    // also the facing of world-space labels and popups.
    engine::Ref<engine::VirtualCamera> vcamMain;
    engine::Ref<engine::VirtualCamera> vcamTop;      // top view (setVcamTop, debug menu)
    engine::Ref<engine::VirtualCamera> vcamExhibit;  // exhibit view (debug menu)
    engine::Ref<engine::VirtualCamera> vcamZodiac;   // a constellation view; nothing switches it
    engine::Ref<engine::VirtualCamera> vcamStar;     // star view (tutorial, debug menu)

    engine::Vec3 startPos;  // pointer position at the last drag step, screen pixels
    // Working Euler angles of vcamMain during a drag, degrees (x pitch, y yaw,
    // z roll); zero outside a drag.
    engine::Vec3 camDir;
    float pinchNearZ = -5;   // largest local z of vcamMain
    float pinchFarZ = -30;   // smallest local z of vcamMain
    float wheelSpd = 2;      // distance per unit of the wheel axis
    float pinchSpd = 0.02f;  // distance per pixel of pinch
    // Change of the two-finger distance from one frame to the next, pixels
    // (positive when the fingers move apart).
    engine::EventStream<float> onPinchSbj;
    bool isTouch = false;  // a drag is in progress

    engine::Observable<float> OnPinch() const { return onPinchSbj.asObservable(); }

    // Starts reading the player's touches; GameMgr calls it once, late in start-up.
    void OnLoad();
    bool MultiTapping() const;
    // Screen pixels between touch 0 and touch 1 (0 with fewer than two touches).
    float GetMultiTapDistance() const;
    void setVcamTop(bool isOn);

private:
    // One frame of the single-pointer stream (no menu open, fewer than two touches).
    void pressStep();
    void dragStep();
    void releaseStep();
    void wheelStep();
    // One frame of the pinch stream (menus do not matter).
    void pinchStep();
    void onPinch(float delta);
    // Moves vcamMain along the manager's forward by `distance` unless that leaves the z range.
    bool tryMoveMain(float distance);

    bool loaded_ = false;
    std::optional<float> lastPinchDistance_;  // the gesture's previous measurement
};

}  // namespace lumenhall
