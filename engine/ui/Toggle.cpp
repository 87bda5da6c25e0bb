/*
 * A click goes through setIsOn, which ignores an unchanged value and otherwise updates flag and
 * checkmark before raising onValueChanged, so listeners see the new state.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Object.h"
#include "engine/ui/UiGroup.h"

namespace engine {

void Toggle::setIsOnWithoutNotify(bool on) {
    on_ = on;
    if (Object* mark = checkmark.get()) mark->setActive(on);
}

void Toggle::setIsOn(bool on) {
    if (on == on_) return;
    setIsOnWithoutNotify(on);
    onValueChanged.push(on_);
}

void Toggle::onPointerClick(const PointerEventData&) {
    if (interactable && UiGroup::effectOn(object()).interactable) setIsOn(!on_);
}

}  // namespace engine
