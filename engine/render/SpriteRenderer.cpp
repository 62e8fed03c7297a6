/*
 * Registers the sprite's fields for reflection and builds its matrix, which scales the unit quad
 * to the drawing size before the object's transform applies.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Reflect.h"

#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tether {

TETHER_COMPONENT(SpriteRenderer, Component) {
    TETHER_FIELD(_size);
    TETHER_FIELD(_color);
    TETHER_FIELD(_shape);
    TETHER_FIELD(_sprite);
    TETHER_FIELD(_sortingOrder);
    TETHER_OP(SetColor);
}

Mat4 SpriteRenderer::ModelMatrix() const {
    return glm::scale(transform().localToWorldMatrix(), Vec3(_size.x, _size.y, 1.0f));
}

}  // namespace tether
