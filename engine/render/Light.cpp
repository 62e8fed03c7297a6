/*
 * Registers the light's fields for reflection, picks the scene's light and derives its direction.
 */
#include "engine/render/Light.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace tether {

TETHER_COMPONENT(Light, Component) {
    TETHER_FIELD(_color);
    TETHER_FIELD(_intensity);
    TETHER_FIELD(_ambient);
    TETHER_FIELD(_shadowStrength);
    TETHER_FIELD(_shadows);
}

Light* Light::Main(const Scene& scene) {
    // With several enabled lights, the order of this list decides which wins.
    for (Light* l : scene.FindObjectsOfType<Light>())
        if (l->enabled()) return l;
    return nullptr;
}

Vec3 Light::direction() const {
    return math::Normalized(transform().forward());
}

}  // namespace tether
