#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace tether {

TETHER_REGISTER_COMPONENT(MeshRenderer, Component)

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("_mesh", &MeshRenderer::_mesh)
        .Field("_material", &MeshRenderer::_material)
        .Field("_castShadows", &MeshRenderer::_castShadows)
        .Field("_receiveShadows", &MeshRenderer::_receiveShadows)
        .Op("SetMaterial", &MeshRenderer::SetMaterial)
        .Op("SetColor", &MeshRenderer::SetColor);
}

Mat4 MeshRenderer::ModelMatrix() const {
    return transform().localToWorldMatrix();
}

}  // namespace tether
