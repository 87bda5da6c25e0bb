/*
 * Runs the goal plate's two slides as tweens on its anchored y, with slide_ holding the latest
 * one. Opening and closing both kill slide_ before anything else, so the end step of an older
 * slide cannot undo the newer request.
 */
#include "game/ui/MissionPnlCtrl.h"

#include "engine/core/RuntimeParts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace lumenhall {

void MissionPnlCtrl::setPnl(const std::string& mission) {
    slide_.kill();
    if (engine::Label* label = missionText.get()) label->setText(mission);
    engine::RectTransform* bg = missionBgImg.get();
    // Each goal starts from the hidden place, even when the plate is already showing, so a
    // replacement slides in afresh.
    if (bg) bg->setAnchoredPosition({0, hidePosY});
    PnlBase::setPnl();
    if (!bg) return;
    slide_ = slideTo(0).onComplete([bg] { bg->setAnchoredPosition({0, 0}); });
}

void MissionPnlCtrl::initPnl() {
    slide_.kill();
    // The end step runs later, so it looks the panel up again through the Ref and does nothing if
    // it is gone.
    auto hide = [self = engine::Ref<MissionPnlCtrl>(this)] {
        MissionPnlCtrl* pnl = self.get();
        if (!pnl) return;
        if (engine::Label* label = pnl->missionText.get()) label->setText("");
        pnl->PnlBase::initPnl();
    };
    // slideTo dereferences the plate, so without one the panel empties and hides at once.
    if (!missionBgImg) {
        hide();
        return;
    }
    slide_ = slideTo(hidePosY).onComplete(hide);
}

engine::Tween MissionPnlCtrl::slideTo(float y) {
    engine::RectTransform* bg = missionBgImg.get();
    return engine::tweensOf(runtime())
        .to([bg] { return bg->anchoredPosition().y; },
            [bg](float v) {
                bg->setAnchoredPosition({bg->anchoredPosition().x, v});
            },
            y, kSlideSeconds)
        .setTarget(*bg);
}

}  // namespace lumenhall
