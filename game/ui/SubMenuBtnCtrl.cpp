/*
 * Shows or hides a button's badge object; without a badge both calls do nothing.
 */
#include "game/ui/SubMenuBtnCtrl.h"

#include "engine/core/Object.h"

namespace lumenhall {

void SubMenuBtnCtrl::showBadge() {
    if (engine::Object* b = badge.get()) b->setActive(true);
}

void SubMenuBtnCtrl::hideBadge() {
    if (engine::Object* b = badge.get()) b->setActive(false);
}

}  // namespace lumenhall
