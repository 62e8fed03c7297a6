/*
 * Keeps a value inside a range and stretches a fill rectangle to match. SetValue clamps, moves the
 * fill and then raises the event, while SetRange re-clamps the value without raising it.
 * UpdateFill reads the stored fields through normalizedValue, so it has to run after they are
 * written.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Reflect.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace tether {

TETHER_COMPONENT(Slider, Component) {
    TETHER_FIELD(_minValue);
    TETHER_FIELD(_maxValue);
    TETHER_FIELD(_value);
    TETHER_FIELD(_fillRect);
    TETHER_FIELD(onValueChanged);
    TETHER_OP(SetValue);
}

void Slider::Awake() {
    // Fields filled from level data have not passed through the setters, so a reversed range or an
    // outlying value is put right here.
    SetRange(_minValue, _maxValue);
    UpdateFill();
}

void Slider::SetFillRect(RectTransform* fill) {
    _fillRect = fill;
    UpdateFill();
}

void Slider::SetValue(float v) {
    if (std::isnan(v)) return;  // a NaN would stick in the bar; keep the last good value
    float clamped = std::clamp(v, _minValue, _maxValue);
    // Compared after clamping: at 1 in a 0 to 1 range, SetValue(5) raises nothing.
    bool changed = clamped != _value;
    _value = clamped;
    UpdateFill();
    if (changed) onValueChanged.Invoke(_value);
}

void Slider::SetRange(float min, float max) {
    if (min > max) std::swap(min, max);
    _minValue = min;
    _maxValue = max;
    _value = std::clamp(_value, _minValue, _maxValue);
    UpdateFill();
}

float Slider::normalizedValue() const {
    float span = _maxValue - _minValue;
    return span > 0.0f ? (_value - _minValue) / span : 0.0f;
}

void Slider::SetNormalizedValue(float f) {
    SetValue(_minValue + math::Clamp01(f) * (_maxValue - _minValue));
}

void Slider::UpdateFill() {
    RectTransform* fill = _fillRect.Get();
    if (!fill) return;
    // The fill spans from its left anchor to the value's fraction of the bar.
    fill->SetAnchorMax({std::max(fill->anchorMin().x, normalizedValue()), fill->anchorMax().y});
}

}  // namespace tether
