/*
 * Caption and visibility change together here, while pointer events are passed on as pushes to two
 * streams, whose subscribers decide what happens.
 */
#include "game/debug/DebugBtnCtrl.h"

#include "engine/core/Object.h"
#include "engine/ui/Label.h"

namespace lumenhall {

void DebugBtnCtrl::initBtn() {
    if (btnText) btnText->setText("");
    object().setActive(false);
}

// An empty `str` still shows the button.
void DebugBtnCtrl::setBtn(const std::string& str) {
    if (btnText) btnText->setText(str);
    object().setActive(true);
}

void DebugBtnCtrl::onPointerClick(const engine::PointerEventData& /*data*/) {
    onClickSbj.push();
}

void DebugBtnCtrl::onPointerEnter(const engine::PointerEventData& /*data*/) {
    onEnterSbj.push();
}

}  // namespace lumenhall
