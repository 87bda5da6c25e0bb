/*
 * Plays a message as one sequence: setPnl resets the widgets, places each step at an absolute time
 * and finishes with endMessage. A touch, hidePnl and a newer message all complete fadeInOutSeq
 * instead of killing it, so an early end leaves the same state as a full run.
 */
#include "game/ui/MsgPnlCtrl.h"

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGroup.h"

namespace lumenhall {

void MsgPnlCtrl::setPnl(const std::string& str, float lifeTime, float delay) {
    // Completing the last one puts it at its end (drifted, transparent, hidden) first.
    if (fadeInOutSeq.isActive()) fadeInOutSeq.complete();

    engine::UiGroup* group = thisCG.get();
    engine::RectTransform* bg = bgImg.get();
    object().setActive(true);
    if (bg) {
        // Undoes the drift and the full size left by the message before.
        bg->transform().setLocalPosition(engine::Vec3{});
        bg->transform().setLocalScale(engine::Vec3::one() * kPopScale);
    }
    // Touches are taken from this moment, through the delay too, not from the pop-up.
    if (group) group->blocksRaycasts = true;
    if (engine::Label* label = msgText.get()) label->setText(str);

    // The timeline: [delay] pop-up and fade-in, lifeTime from the end of the
    // fade-in, then the drift with the fade-out, then the end step.
    const float popAt = delay > 0 ? delay : 0;
    // With delay 0.5 and lifeTime 2, the pop-up starts at 0.5 s, the fade-in ends at 0.7, the
    // drift starts at 2.7 and the end step runs at 3.1. A negative delay counts as 0.
    const float driftAt = popAt + kFadeSeconds + lifeTime;
    engine::TweenManager& tweens = engine::tweensOf(runtime());
    engine::Sequence seq = tweens.sequence().setTarget(*this);
    if (bg) {
        engine::Transform& t = bg->transform();
        seq.insert(popAt, tweens.scale(t, 1.0f, kPopSeconds));
        // The position was reset to zero above, so moving to dir is the same as moving by dir.
        seq.insert(driftAt, tweens.localMove(t, engine::Vec3{dir.x, dir.y, 0}, kDriftSeconds));
    }
    if (group) {
        auto alphaTo = [&tweens, group](float alpha) {
            return tweens
                .to([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha,
                    kFadeSeconds)
                .setTarget(*group);
        };
        seq.insert(popAt, alphaTo(1.0f));
        // The fade-out takes half the drift's time, so the message is already transparent for the
        // last 0.2 s of the move.
        seq.insert(driftAt, alphaTo(0.0f));
    }
    seq.insertCallback(driftAt + kDriftSeconds, [this] { endMessage(); });
    fadeInOutSeq = seq;
}

void MsgPnlCtrl::hidePnl() {
    if (fadeInOutSeq.isActive()) fadeInOutSeq.complete();
}

void MsgPnlCtrl::onPointerDown(const engine::PointerEventData&) {
    hidePnl();
}

void MsgPnlCtrl::endMessage() {
    if (engine::UiGroup* group = thisCG.get()) group->blocksRaycasts = false;
    object().setActive(false);
}

// A child or component that is not found leaves its Ref empty, and setPnl then leaves out that
// widget's steps.
void MsgPnlCtrl::bindWidgets() {
    thisCG = object().getComponent<engine::UiGroup>();
    engine::Object* bg = object().find("bgImg");
    bgImg = bg ? bg->getComponent<engine::RectTransform>() : nullptr;
    engine::Object* text = object().find("bgImg/msgText");
    msgText = text ? text->getComponent<engine::Label>() : nullptr;
}

}  // namespace lumenhall
