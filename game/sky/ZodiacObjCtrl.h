#pragma once
// One constellation in the sky. The sky manager holds these in master order and
// forwards state requests to them. Hidden until the player projects it; then a
// 14-second projection show with its own two cameras and two sounds, and from
// there it sits in the sky. Once the constellation container turns, the angle
// of rotasionObj is the clock of a cycle: past nextDisapperY (less the
// constellation's local x) it shrinks away in 2 seconds, comes straight back
// at a fresh height and roll, plays its intro again and settles 12 seconds
// later, until the clock has gone another 140 degrees. The show itself is never
// cut short: the cycle's first threshold is 70 degrees on from the turn at its end.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "game/core/Enums.h"

namespace engine {
class Animator;
class Label;
class VirtualCamera;
}  // namespace engine

namespace lumenhall {

class ZodiacObjCtrl : public engine::Component {
public:
    static constexpr float CycleY = 70;      // degrees of the clock before the first disappearance
    static constexpr float kAppearSec = 14;  // the projection show
    static constexpr float kAppearSfx1Sec = 2;     // the light reaches the sky
    static constexpr float kAppearSfx2Sec = 9.5f;  // the figure is complete
    static constexpr float kShrinkSec = 2;
    static constexpr float kReappearIdleSec = 12;
    static constexpr float kReappearMaxY = 13;           // local height drawn on reappearing
    static constexpr float kReappearSetYaw = -70;        // rotasionSetObj's world yaw then
    static constexpr float kDegreesBetweenCycles = 140;  // of the clock, from a reappearance

    // Set by the scene.
    engine::Ref<engine::Object> canvasContainer;        // world-space labels; faces like vcamMain
    engine::Ref<engine::Object> appear;                 // shown in Appear and Reappear
    engine::Ref<engine::Animator> appearAnim;           // trigger "Intro"
    engine::Ref<engine::Object> idle;                   // shown in Idle and Disappear
    engine::Ref<engine::Animator> idleAnim;             // trigger "Idle"
    engine::Ref<engine::Object> highlight;              // shown in Highlight
    engine::Ref<engine::Animator> highlightAnim;        // trigger "Tap"
    engine::Ref<engine::VirtualCamera> vcamZodiac;      // first view of the show
    engine::Ref<engine::VirtualCamera> vcamZodiacZoom;  // one frame later, the closer view
    engine::Ref<engine::Object> rotasionObj;            // local Y Euler angle, [0, 360): the clock
    engine::Ref<engine::Object> rotasionSetObj;         // world rotation reset on reappearing
    engine::Ref<engine::Object> beam;     // the show's light from the planet; may be unset
    engine::Ref<engine::Label> nameText;  // the name the show writes under the figure

    ZodiacStateType crntState = ZodiacStateType::None;
    engine::Subscription appearTimer;  // the pending end of the show, if any
    float nextDisapperY = CycleY;      // degrees of the clock
    float tmp = 0;                     // disappearances so far, for the log

    void changeStateTo(ZodiacStateType state);
    void activateCameraAsync();
    void deactivateCamera();

protected:
    void lateUpdate() override;
    void onDestroy() override;

private:
    void onAppearEnd();
    // Turns the beam from the figure to the planet and writes the name, for a new show.
    void aimShowLights();
    void showVisuals(ZodiacStateType state);
    float clockDegrees() const;  // rotasionObj's local Y angle; 0 without one
};

}  // namespace lumenhall
