// The suffix is the shortest text that reads back as the same float, so it is the same on
// every run and different squared distances never share a suffix.
#include "game/gameplay/utils/AssignUniqueNameOnStartComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <charconv>
#include <string>

namespace tether::game {

TETHER_REGISTER_COMPONENT(AssignUniqueNameOnStartComponent, Component)

void AssignUniqueNameOnStartComponent::Start() {
    const Vec3 p = transform().position();
    const float squaredDistance = p.x * p.x + p.y * p.y + p.z * p.z;
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, squaredDistance);
    if (ec != std::errc()) return;  // cannot happen with this buffer size
    gameObject().SetName(gameObject().name() + std::string(text, end));
}

}  // namespace tether::game
