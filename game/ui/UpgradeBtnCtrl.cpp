/*
 * Hides the buy button until it is given a cost, then shows it; setBtn leaves the face as it was,
 * so the caller picks one with toEnable or toDisable.
 */
#include "game/ui/UpgradeBtnCtrl.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace lumenhall {

void UpgradeBtnCtrl::initBtn() {
    object().setActive(false);
}

void UpgradeBtnCtrl::setBtn(const std::string& cost) {
    if (engine::Label* label = costText.get()) label->setText(cost);
    object().setActive(true);
}

void UpgradeBtnCtrl::toEnable() {
    if (engine::Image* face = upgradeBtn.get()) face->sprite = enableSpr;
}

void UpgradeBtnCtrl::toDisable() {
    if (engine::Image* face = upgradeBtn.get()) face->sprite = disableSpr;
}

}  // namespace lumenhall
