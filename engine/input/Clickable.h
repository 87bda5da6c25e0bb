#pragma once
// Pointer events of any object as streams: put it on a 3D object with a
// Collider to make it tappable, or on a UI element. No interactable gate.

#include "engine/core/Component.h"
#include "engine/input/PointerHandler.h"
#include "engine/reactive/EventStream.h"

namespace engine {

class Clickable : public Component, public PointerHandler {
public:
    Clickable()
        : PointerHandler(kPointerDown | kPointerUp | kPointerClick | kPointerEnter | kPointerExit) {
    }

    EventStream<PointerEventData> onClick;
    EventStream<PointerEventData> onDown;
    EventStream<PointerEventData> onUp;
    EventStream<PointerEventData> onEnter;
    EventStream<PointerEventData> onExit;

    void onPointerDown(const PointerEventData& e) override { onDown.push(e); }
    void onPointerUp(const PointerEventData& e) override { onUp.push(e); }
    void onPointerClick(const PointerEventData& e) override { onClick.push(e); }
    void onPointerEnter(const PointerEventData& e) override { onEnter.push(e); }
    void onPointerExit(const PointerEventData& e) override { onExit.push(e); }
};

}  // namespace engine
