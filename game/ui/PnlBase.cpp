/*
 * The default steps only toggle the object's own active flag; no open state is stored here, so
 * IsActive asks the object.
 */
#include "game/ui/PnlBase.h"

#include "engine/core/Object.h"

namespace lumenhall {

void PnlBase::initPnl() {
    object().setActive(false);
}

void PnlBase::setPnl() {
    object().setActive(true);
}

void PnlBase::setPnl(bool isOn) {
    if (isOn) {
        setPnl();
    } else {
        initPnl();
    }
}

void PnlBase::closePnl() {
    initPnl();
}

bool PnlBase::IsActive() const {
    return object().activeSelf();
}

}  // namespace lumenhall
