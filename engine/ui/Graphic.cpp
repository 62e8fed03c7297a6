/*
 * Keeps the quads a graphic last produced and has the subclass's Populate build them again only
 * when something they were made from differs.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Reflect.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycast.h"

namespace tether {

TETHER_COMPONENT(Graphic, Component) {
    TETHER_FIELD(_color);
    TETHER_FIELD(_raycastTarget);
    TETHER_OP(SetColor);
}

// A graphic that comes, goes, or is switched on or off changes what is drawn.
Graphic::Graphic() {
    MarkDrawOrderChanged();
}
Graphic::~Graphic() {
    MarkDrawOrderChanged();
}
void Graphic::OnEnable() {
    MarkDrawOrderChanged();
}
void Graphic::OnDisable() {
    MarkDrawOrderChanged();
}

const Overlay2D& Graphic::Quads(const UIMapping& toScreen) {
    RectTransform* rt = rectTransform();
    UIRect r = rt ? rt->rect() : UIRect{};
    Color color = DrawColor();
    bool changed = ContentChanged();  // always asked, so each type keeps its fields
    // ContentChanged can answer false for a fresh graphic whose fields still hold their defaults,
    // so _quadsKept forces the first build.
    if (!_quadsKept || changed || !(toScreen == _quadsMapping) || r.min != _quadsRect.min ||
        r.size != _quadsRect.size || !(color == _quadsColor)) {
        _quads.Clear();
        Populate(_quads, toScreen);
        _quadsKept = true;
        _quadsMapping = toScreen;
        _quadsRect = r;
        _quadsColor = color;
    }
    // The reference is to the kept member, so a later call that rebuilds changes what the caller
    // sees.
    return _quads;
}

Color Graphic::DrawColor() const {
    // A colour channel of 0.8 under a tint of 0.5 draws at 0.4.
    return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a};
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace tether
