/*
 * Keeps a number inside a range and shows it by moving the anchors of a fill and a handle
 * rectangle. Changes to the value, the range or the rounding go through assign, which clamps,
 * stores, redraws and then notifies. Pointer presses and drags are turned into a fraction of the
 * bar and take the same path.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGroup.h"

namespace engine {

// With a minimum of 10 and a maximum of 4, a value of 7 is raised to 10 and then lowered to 4, and
// normalizedValue gives (4 - 10) / (4 - 10) = 1.
float Slider::clamped(float v) const {
    // Minimum first, then maximum: an upside-down range pins the value at its
    // maximum, which reads as a full bar. Not a number (a ratio of nothing) reads as empty.
    if (std::isnan(v) || v < min_) v = min_;
    if (v > max_) v = max_;
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::assign(float v, bool notify) {
    float next = clamped(v);
    if (next == value_) {
        // The redraw is needed even for an unchanged value, since the range may have moved: 5 of
        // 10 fills half, 5 of 20 a quarter.
        updateVisuals();
        return;
    }
    // Stored and drawn before the push, so a listener that reads the slider sees the new state.
    value_ = next;
    updateVisuals();
    if (notify) onValueChanged.push(value_);
}

void Slider::setValue(float v) {
    assign(v, true);
}

void Slider::setValueWithoutNotify(float v) {
    assign(v, false);
}

void Slider::setMinValue(float v) {
    min_ = v;
    assign(value_, true);
}

void Slider::setMaxValue(float v) {
    max_ = v;
    assign(value_, true);
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    assign(value_, true);
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero on an empty range.
    if (max_ == min_) return 0;
    return clamp01((value_ - min_) / (max_ - min_));
}

void Slider::setNormalizedValue(float t) {
    setValue(lerp(min_, max_, clamp01(t)));
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    if (RectTransform* fill = fillRect.get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        float& loAxis = vertical ? lo.y : lo.x;
        float& hiAxis = vertical ? hi.y : hi.x;
        // A reversed fill grows from the far end: t = 0.25 covers 0.75 to 1.
        if (reverse) {
            loAxis = 1 - t;
        } else {
            hiAxis = t;
        }
        fill->setAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reverse ? 1 - t : t;
        Vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
        // Both anchors meet at one point along the bar; those across it are kept.
        if (vertical) {
            lo.y = hi.y = at;
        } else {
            lo.x = hi.x = at;
        }
        handle->setAnchors(lo, hi);
    }
}

bool Slider::isInteractable() const {
    return interactable && UiGroup::effectOn(object()).interactable;
}

void Slider::setFromPointer(const PointerEventData& e) {
    // Along the fill's parent (the fill area) when there is one, else the slider.
    RectTransform* area = nullptr;
    if (RectTransform* fill = fillRect.get()) area = fill->parentRectTransform();
    if (!area) area = object().getComponent<RectTransform>();
    if (!area) return;
    Vec2 local;
    if (!area->screenPointToLocal(e.position, nullptr, local)) return;
    Rect r = area->rect();
    bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    float length = vertical ? r.height : r.width;
    // A collapsed area has no usable fraction, so the value stays.
    if (length <= 0) return;
    // With r.x = -50 and a width of 200, a local x of 0 gives 0.25. Points beyond the ends are
    // clamped by setNormalizedValue.
    float t = vertical ? (local.y - r.y) / length : (local.x - r.x) / length;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        t = 1 - t;
    setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEventData& e) {
    if (isInteractable()) setFromPointer(e);
}

void Slider::onPointerUp(const PointerEventData&) {
    if (isInteractable()) onRelease.push();
}

void Slider::onDrag(const PointerEventData& e) {
    if (isInteractable()) setFromPointer(e);
}

}  // namespace engine
