#include "engine/render/Material.h"

namespace tether {

void Material::Reflect(TypeBuilder<Material>& t) {
    t.Field("color", &Material::color).Field("emission", &Material::emission);
}

}  // namespace tether
