#pragma once
// A bar with a value in [minValue, maxValue]. The value is kept inside the
// range whenever the value or the range is set: first raised to minValue, then
// lowered to maxValue, so a range whose maximum lies below its minimum pins the
// value at the maximum, which reads as a full bar (the level bars rely on it).
// A value that is not a number is taken as minValue.
// The fill rectangle's anchors follow the normalised value; dragging over the
// slider sets the value from the pointer.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandler.h"
#include "engine/reactive/EventStream.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component, public PointerHandler {
public:
    Slider() : PointerHandler(kPointerDown | kPointerUp | kBeginDrag | kDrag) {}

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool on);
    // Clamps (and rounds with wholeNumbers); raises onValueChanged when it moved.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // 0..1 along the range (0 when the range is empty).
    float normalizedValue() const;
    void setNormalizedValue(float t);

    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;
    // Stretched from the start of its parent to the normalised value.
    Ref<RectTransform> fillRect;
    // Anchored at the normalised value.
    Ref<RectTransform> handleRect;

    EventStream<float> onValueChanged;
    // The pointer that pressed the slider was released.
    EventStream<Unit> onRelease;

    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onBeginDrag(const PointerEventData& e) override { onDrag(e); }
    void onDrag(const PointerEventData& e) override;

    // Writes the fill and handle anchors (also done by every value change).
    void updateVisuals();

protected:
    void awake() override { updateVisuals(); }

private:
    float clamped(float v) const;
    void assign(float v, bool notify);
    bool isInteractable() const;
    void setFromPointer(const PointerEventData& e);

    float min_ = 0;
    float max_ = 1;
    float value_ = 0;
    bool wholeNumbers_ = false;
};

}  // namespace engine
