/*
 * Draws one quad over the rectangle: the sprite tinted by the colour when it loads, otherwise a
 * flat fill with a pixel radius.
 */
#include "engine/ui/Image.h"

#include "engine/core/Reflect.h"

#include "engine/render/Overlay2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace tether {

TETHER_COMPONENT(Image, Graphic) {
    TETHER_FIELD(_cornerRadius);
    TETHER_FIELD(_sprite);
    TETHER_FIELD(_circle);
}

bool Image::ContentChanged() {
    if (_cornerRadius == _shownRadius && _circle == _shownCircle && _sprite.path == _shownSprite)
        return false;
    // The next call compares against these, so a change is reported once.
    _shownRadius = _cornerRadius;
    _shownCircle = _circle;
    _shownSprite = _sprite.path;
    return true;
}

void Image::Populate(Overlay2D& out, const UIMapping& toScreen) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    UIRect r = rt->rect();
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    Vec2 c[4];
    toScreen.Corners(r.min, r.max(), c);
    // Edge lengths, not coordinate differences, so a rotated rectangle keeps its size.
    Vec2 px{glm::length(c[3] - c[0]), glm::length(c[1] - c[0])};
    Color color = DrawColor();
    if (!_sprite.empty()) {
        if (auto tex = Texture::Load(_sprite.path)) {
            out.AddImage(c, px, tex, {0, 0}, {1, 1}, color, false);
            return;
        }
    }
    // A radius of 10 on a rectangle 100 units wide, shown at 200 by 60 pixels, becomes 20, under
    // the cap of 30.
    float radius = _circle ? std::min(px.x, px.y) * 0.5f
                           : std::min(_cornerRadius * px.x / r.size.x, std::min(px.x, px.y) * 0.5f);
    out.AddQuad(c, px, color, std::max(0.0f, radius));
}

}  // namespace tether
