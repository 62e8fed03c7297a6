// What the zoom states share: the ring test over the roster.
#include "game/gameplay/camera/State.h"

#include "game/gameplay/creatures/EnemiesContainer.h"

namespace tether::game {

float State::GetFarthestActiveEnemyInRangeDistance(float minRadius, float maxRadius,
                                                    const Transform& selfTransform,
                                                    const EnemiesContainer& enemiesContainer) {
    float result = 0.0f;
    const Vec3 self = selfTransform.position();
    for (const Ref<AbstractSimpleEnemy>& ref : enemiesContainer.Enemies()) {
        const AbstractSimpleEnemy* enemy = ref.Get();
        if (!enemy || !enemy->IsEnemyActive()) continue;
        const float d = glm::length(enemy->transform().position() - self);
        if (minRadius < d && d < maxRadius) result = d;
    }
    return result;
}

bool State::ShouldZoomOut(float minRadius, float maxRadius, const Transform& selfTransform,
                          const EnemiesContainer& enemiesContainer) {
    // The ring is asked about only when nothing active is fully in view.
    if (enemiesContainer.CountVisibleEnemiesIncludingExtraBounds(false) > 0) return false;
    return GetFarthestActiveEnemyInRangeDistance(minRadius, maxRadius, selfTransform,
                                                 enemiesContainer) != 0.0f;
}

}  // namespace tether::game
