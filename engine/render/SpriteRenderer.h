// Draws a flat sprite in the object's local x-y plane, facing its -z, at a drawing size in
// world units. The sprite is an image under content/ or one of the built-in shapes.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"

namespace tether {

/// Shapes drawn without an image.
enum class SpriteShape { Rectangle = 0, Circle = 1, Arrow = 2, Ring = 3 };
TETHER_ENUM(SpriteShape, {"Rectangle", 0}, {"Circle", 1}, {"Arrow", 2}, {"Ring", 3})

class SpriteRenderer : public Component {
public:
    /// Drawing size in world units (width along local x, height along local y).
    const Vec2& size() const { return _size; }
    void SetSize(const Vec2& size) { _size = size; }
    const Color& color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    SpriteShape shape() const { return _shape; }
    void SetShape(SpriteShape shape) { _shape = shape; }
    /// Image path under content/ ("sprites/arrow.png"); empty draws the shape.
    const AssetRef& sprite() const { return _sprite; }
    void SetSprite(AssetRef sprite) { _sprite = std::move(sprite); }
    /// Sprites are drawn after opaque meshes in this order (higher later).
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    /// Matrix from the unit quad (-0.5..0.5 in x and y) to the world.
    Mat4 ModelMatrix() const;

    TETHER_BINDING(SpriteRenderer);

private:
    Vec2 _size{1.0f, 1.0f};
    Color _color{1, 1, 1, 1};
    SpriteShape _shape = SpriteShape::Rectangle;
    AssetRef _sprite;
    int _sortingOrder = 0;
};

}  // namespace tether
