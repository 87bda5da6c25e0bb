/*
 * Builds one tween sequence per fade: cover, callback, short wait, uncover, then switch the object
 * off. The sequence is kept in fadeSeq so that the next fade can finish it first.
 */
#include "game/ui/FadePnlCtrl.h"

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiGroup.h"

namespace lumenhall {

void FadePnlCtrl::setPnl(std::function<void()> onCovered) {
    if (onCovered) callback = std::move(onCovered);
    doFade();
}

void FadePnlCtrl::doFade() {
    // Has to come before the lines below: completing the old fade runs its onComplete, which
    // deactivates the object and lets touches through again.
    if (fadeSeq.isActive()) fadeSeq.complete();

    engine::UiGroup* group = thisCG.get();
    object().setActive(true);
    if (group) group->blocksRaycasts = true;

    engine::TweenManager& tweens = engine::tweensOf(runtime());
    auto alphaTo = [&tweens, group](float alpha, float seconds, engine::Ease curve) {
        return tweens
            .to([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha,
                seconds)
            .setEase(curve)
            .setTarget(*group);
    };
    engine::Sequence seq = tweens.sequence().setTarget(*this);
    if (group) {
        seq.append(alphaTo(1.0f, fadeSpeed, engine::Ease::OutCubic));
    } else {
        // Without a group the same time passes, so the callback keeps its moment: with fadeSpeed 1
        // it runs after 1 s and the whole fade ends after 2.2 s.
        seq.appendInterval(fadeSpeed);
    }
    // The callback of this fade, so a fade cut short by the next one still runs its own.
    seq.appendCallback([onCovered = callback] {
        if (onCovered) onCovered();
    });
    seq.appendInterval(kCoveredSeconds);
    if (group) {
        seq.append(alphaTo(0.0f, fadeSpeed, engine::Ease::InCubic));
    } else {
        seq.appendInterval(fadeSpeed);
    }
    seq.onComplete([this, group] {
        object().setActive(false);
        if (group) group->blocksRaycasts = false;
    });
    fadeSeq = seq;
}

}  // namespace lumenhall
