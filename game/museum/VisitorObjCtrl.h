#pragma once
// One visitor: enters the floor beside the planet, strolls and stands by turns, raises a
// payment tick every visitorPaySec seconds and, now and then, shows a heart over its head
// that the player can tap for a bonus. What the ticks and taps pay is the visitor
// manager's business; the visitor only raises its four events.
//
// Timers start the first time the visitor is active (after EnterMuseum) and do something
// only while it is active; they end with the visitor's object.

#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/input/PointerHandler.h"
#include "engine/math/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"
#include "game/museum/VisitorEvent.h"
#include "game/museum/VisitorStateMachine.h"

namespace lumenhall {

class BurstFx;

class VisitorObjCtrl : public engine::Component, public engine::PointerHandler {
public:
    using Action = VisitorEvent::Handler;

    static constexpr int kHeartSprId = 8;           // the sprite manager's heart
    static constexpr float kHeartRiseSec = 1;       // the heart pops up this long ...
    static constexpr float kHeartRiseDistance = 1;  // ... from this far below its place

    // Hearts shown now, over every visitor of the program.
    static inline int32_t HeartCount = 0;

    // Scene settings.
    engine::Ref<engine::RectTransform> canvasContainer;       // world-space holder of the heart
    std::vector<engine::Ref<engine::Animator>> visitorAnims;  // the models; one is shown

    engine::Ref<engine::Object> bubbleUI;  // the heart bubble; shown = the visitor has a heart
    engine::Ref<BurstFx> heartBurst;       // played where a tapped heart was; may be unset
    VisitorStateMachine stateMachine;
    VisitorEvent enterMuseumAction;
    VisitorEvent exitMuseumAction;
    VisitorEvent getAutoMoneyAction;
    VisitorEvent tapHeartAction;

    VisitorObjCtrl() : engine::PointerHandler(engine::kPointerClick) {}

    // Shows model `index` (an index visitorAnims lacks throws std::out_of_range), places the
    // visitor at the planet's entry point, activates it and sets it walking.
    void EnterMuseum(int index);
    // Raises the exit event; the manager takes the visitor back.
    void ExitMuseum();
    void AddOnEnterMuseum(Action action) { enterMuseumAction.add(std::move(action)); }
    void AddOnExitMuseum(Action action) { exitMuseumAction.add(std::move(action)); }
    void AddOnGetAutoMoney(Action action) { getAutoMoneyAction.add(std::move(action)); }
    void AddOnTapHeart(Action action) { tapHeartAction.add(std::move(action)); }

    bool IsHeart() const;
    // Shows the heart over the visitor now (a payment tick's roll does this now and then).
    void showHeart();
    // Hides the heart and counts it off HeartCount; nothing when no heart is shown.
    void hideHeart();
    // An exit handler that switches the given visitor off.
    void onExitMuseum(VisitorObjCtrl& visitor);

    // The player tapped the visitor.
    void onPointerClick(const engine::PointerEventData& e) override;

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void onStateTick();
    void onPaymentTick();
    void faceCamera();
    void watchHeart();

    engine::Vec3 heartRestPos_{};        // the bubble's place over the head
    engine::Sequence heartRise_;         // the running pop-up, if any
    engine::Subscription heartTimeout_;  // the countdown of the newest heart
    bool heartWasShown_ = false;         // as seen in the previous frame
    bool heartCounted_ = false;          // this visitor's heart is in HeartCount
};

}  // namespace lumenhall
