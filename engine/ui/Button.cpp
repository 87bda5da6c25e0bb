/*
 * Turns pointer events into pushes on the button's streams, each gated on isInteractable() when
 * the event arrives; real and scripted clicks share click().
 */
#include "engine/ui/Button.h"

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/ui/UiContext.h"
#include "engine/ui/UiGroup.h"

namespace engine {

bool Button::isInteractable() const {
    return interactable && UiGroup::effectOn(object()).interactable;
}

void Button::click() {
    if (!isInteractable()) return;
    // Pushed before the button's own onClick, and only for accepted clicks.
    uiOf(runtime()).buttonClicked.push();
    onClick.push();
}

void Button::onPointerDown(const PointerEventData&) {
    if (isInteractable()) onDown.push();
}

void Button::onPointerUp(const PointerEventData&) {
    if (isInteractable()) onUp.push();
}

void Button::onPointerClick(const PointerEventData&) {
    click();
}

void Button::onPointerEnter(const PointerEventData&) {
    if (isInteractable()) onEnter.push();
}

void Button::onPointerExit(const PointerEventData&) {
    // Checked afresh, so an onEnter has no matching onExit if interactability was lost in between.
    if (isInteractable()) onExit.push();
}

}  // namespace engine
