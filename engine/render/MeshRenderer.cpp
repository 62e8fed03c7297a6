/*
 * Registers the mesh renderer's fields and two setters for reflection.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Reflect.h"

#include "engine/core/Transform.h"

namespace tether {

TETHER_COMPONENT(MeshRenderer, Component) {
    TETHER_FIELD(_mesh);
    TETHER_FIELD(_material);
    TETHER_FIELD(_castShadows);
    TETHER_FIELD(_receiveShadows);
    TETHER_OP(SetMaterial);
    TETHER_OP(SetColor);
}

// Adds no scale of its own, so the transform alone sizes the mesh.
Mat4 MeshRenderer::ModelMatrix() const {
    return transform().localToWorldMatrix();
}

}  // namespace tether
