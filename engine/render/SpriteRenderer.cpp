#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tether {

TETHER_REGISTER_COMPONENT(SpriteRenderer, Component)

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Field("_size", &SpriteRenderer::_size)
        .Field("_color", &SpriteRenderer::_color)
        .Field("_shape", &SpriteRenderer::_shape)
        .Field("_sprite", &SpriteRenderer::_sprite)
        .Field("_sortingOrder", &SpriteRenderer::_sortingOrder)
        .Op("SetColor", &SpriteRenderer::SetColor);
}

Mat4 SpriteRenderer::ModelMatrix() const {
    return glm::scale(transform().localToWorldMatrix(), Vec3(_size.x, _size.y, 1.0f));
}

}  // namespace tether
