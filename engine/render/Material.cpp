/*
 * Lists the material's colour and emission as its reflected fields.
 */
#include "engine/render/Material.h"

#include "engine/core/Reflect.h"

namespace tether {

TETHER_BIND(Material) {
    TETHER_FIELD(color);
    TETHER_FIELD(emission);
}

}  // namespace tether
