#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace tether {

TETHER_REGISTER_COMPONENT(Graphic, Component)

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("_color", &Graphic::_color)
        .Field("_raycastTarget", &Graphic::_raycastTarget)
        .Op("SetColor", &Graphic::SetColor);
}

Color Graphic::DrawColor() const {
    return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a};
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace tether
