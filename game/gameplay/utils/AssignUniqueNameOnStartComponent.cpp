// The suffix is the shortest text that reads back as the same float, so it is the same on
// every run and different squared distances never share a suffix.
#include "game/gameplay/utils/AssignUniqueNameOnStartComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include "engine/core/NumberText.h"
#include <string>

namespace tether::game {

TETHER_REGISTER_COMPONENT(AssignUniqueNameOnStartComponent, Component)

void AssignUniqueNameOnStartComponent::Start() {
    const Vec3 p = transform().position();
    const float squaredDistance = p.x * p.x + p.y * p.y + p.z * p.z;
    gameObject().SetName(gameObject().name() + ShortestText(squaredDistance));
}

}  // namespace tether::game
