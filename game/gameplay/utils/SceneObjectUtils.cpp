// The layer switch, for wired events.
#include "game/gameplay/utils/SceneObjectUtils.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/utils/LayerMaskExtensions.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(SceneObjectUtils, Component)

void SceneObjectUtils::Reflect(TypeBuilder<SceneObjectUtils>& t) {
    t.Field("_desiredLayer", &SceneObjectUtils::_desiredLayer)
        .Op("UpdateLayer", &SceneObjectUtils::UpdateLayer);
}

void SceneObjectUtils::UpdateLayer() {
    gameObject().SetLayer(LayerMaskExtensions::ToLayer(_desiredLayer));
}

}  // namespace tether::game
