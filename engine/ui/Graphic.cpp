#include "engine/ui/Graphic.h"

#include "engine/core/Reflect.h"

#include "engine/ui/RectTransform.h"

namespace tether {

TETHER_COMPONENT(Graphic, Component) {
    TETHER_FIELD(_color);
    TETHER_FIELD(_raycastTarget);
    TETHER_OP(SetColor);
}

Color Graphic::DrawColor() const {
    return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a};
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace tether
