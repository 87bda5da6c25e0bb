#pragma once
// An on/off switch: a click flips it; its checkmark object is active while on.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandler.h"
#include "engine/reactive/EventStream.h"

namespace engine {

class Object;

class Toggle : public Component, public PointerHandler {
public:
    Toggle() : PointerHandler(kPointerClick) {}

    bool isOn() const { return on_; }
    void setIsOn(bool on);  // raises onValueChanged when it changed
    void setIsOnWithoutNotify(bool on);
    bool interactable = true;
    Ref<Object> checkmark;
    EventStream<bool> onValueChanged;

    void onPointerClick(const PointerEventData&) override;

protected:
    void awake() override { setIsOnWithoutNotify(on_); }

private:
    bool on_ = false;
};

}  // namespace engine
