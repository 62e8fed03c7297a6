#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace tether {

TETHER_REGISTER_COMPONENT(Light, Component)

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("_color", &Light::_color)
        .Field("_intensity", &Light::_intensity)
        .Field("_ambient", &Light::_ambient)
        .Field("_shadowStrength", &Light::_shadowStrength)
        .Field("_shadows", &Light::_shadows);
}

Light* Light::Main(const Scene& scene) {
    for (Light* l : scene.FindObjectsOfType<Light>())
        if (l->enabled()) return l;
    return nullptr;
}

Vec3 Light::direction() const {
    return math::Normalized(transform().forward());
}

}  // namespace tether
