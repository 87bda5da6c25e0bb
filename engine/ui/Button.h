#pragma once
// A UI button. Answers nothing while not interactable, itself or through a UI
// group above it. Each stream is pushed by the matching pointer event.

#include "engine/core/Component.h"
#include "engine/input/PointerHandler.h"
#include "engine/reactive/EventStream.h"

namespace engine {

class Button : public Component, public PointerHandler {
public:
    Button()
        : PointerHandler(kPointerDown | kPointerUp | kPointerClick | kPointerEnter | kPointerExit) {
    }

    bool interactable = true;
    // Own flag and every UI group above.
    bool isInteractable() const;

    EventStream<Unit> onClick;  // press and release over this button
    EventStream<Unit> onDown;   // press began over it
    EventStream<Unit> onUp;     // the press it took ended
    EventStream<Unit> onEnter;  // pointer came over it
    EventStream<Unit> onExit;   // pointer left it

    // Pushes onClick as a tap would, when interactable (scripted taps).
    void click();

    void onPointerDown(const PointerEventData&) override;
    void onPointerUp(const PointerEventData&) override;
    void onPointerClick(const PointerEventData&) override;
    void onPointerEnter(const PointerEventData&) override;
    void onPointerExit(const PointerEventData&) override;
};

}  // namespace engine
