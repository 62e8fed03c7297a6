// The layer switch, for wired events.
#include "game/gameplay/utils/SceneObjectUtils.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/utils/LayerMaskExtensions.h"

namespace tether::game {

TETHER_COMPONENT(SceneObjectUtils, Component) {
    TETHER_FIELD(_desiredLayer);
    TETHER_OP(UpdateLayer);
}

void SceneObjectUtils::UpdateLayer() {
    // A mask of 256 has bit 8 set and gives layer 8; an empty mask gives layer 31, so the object
    // still changes layer then.
    gameObject().SetLayer(LayerMaskExtensions::ToLayer(_desiredLayer));
}

}  // namespace tether::game
