// A value in a range shown as a filled bar: the fill rectangle's right anchor follows the
// value's fraction of the range.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"

namespace tether {

class Slider : public Component {
public:
    float value() const { return _value; }
    /// Sets the value, clamped to [minValue, maxValue], and moves the fill.
    void SetValue(float v);
    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    /// Sets the range (swapped if given backwards) and re-clamps the value.
    void SetRange(float min, float max);
    /// The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float f);
    /// Raised with the new value when it changes.
    WiredEvent<float> onValueChanged;

    /// The bar's fill rectangle (level data sets it as a field; code may call this).
    void SetFillRect(RectTransform* fill);

    void Awake() override;

    TETHER_BINDING(Slider);

private:
    void UpdateFill();

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _value = 1.0f;
    Ref<RectTransform> _fillRect;
};

}  // namespace tether
