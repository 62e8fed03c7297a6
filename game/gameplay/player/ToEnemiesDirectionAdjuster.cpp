// Both comparisons are strict and the best alignment starts at 0, so an enemy at a right
// angle or behind never turns the throw, and the first of equally aligned enemies wins.
#include "game/gameplay/player/ToEnemiesDirectionAdjuster.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/creatures/EnemiesContainer.h"

namespace tether::game {

TETHER_COMPONENT(ToEnemiesDirectionAdjuster, AbstractDirectionAdjuster) {
    TETHER_FIELD(_threshold);
    TETHER_FIELD(_maxDistance);
    TETHER_FIELD(_obstaclesAndEnemyLayers);
}

Vec3 ToEnemiesDirectionAdjuster::Adjust(Vec3 dir) {
    _closestDir = Vec3(0.0f);
    float best = 0.0f;
    const Vec3 p = transform().position();
    if (const EnemiesContainer* roster = EnemiesContainer::Instance()) {
        for (const Ref<AbstractSimpleEnemy>& ref : roster->Enemies()) {
            const AbstractSimpleEnemy* enemy = ref.Get();
            if (!enemy) continue;
            const Vec3 q = enemy->transform().position();
            if (glm::length(q - p) > _maxDistance) continue;
            const Vec3 n = math::Normalized(q - p);
            const float a = glm::dot(dir, n);
            // The ray is cast only for enemies that pass both comparisons.
            if (a > _threshold && a > best && CanReachEnemy(n)) {
                _closestDir = n;
                _closestEnemy = &enemy->transform();
                best = a;
            }
        }
    }
    return math::IsApproxZero(_closestDir) ? dir : _closestDir;
}

bool ToEnemiesDirectionAdjuster::CanReachEnemy(Vec3 direction) const {
    RaycastHit hit;
    if (!Physics::Raycast(engine(), transform().position(), direction, hit, _maxDistance,
                          _obstaclesAndEnemyLayers))
        return false;
    // Another enemy in the line of fire makes the shot count too.
    const GameObject* first = hit.gameObject();
    return first && first->CompareTag("Enemy");
}

void ToEnemiesDirectionAdjuster::Update() {
    // Debug view: the edges of the cone a throw along -z would be bent within.
    DebugDraw& draw = engine().debugDraw();
    if (!draw.enabled()) return;
    const float angle = 90.0f - 90.0f * _threshold;
    const Vec3 back(0.0f, 0.0f, -1.0f);
    const Color magenta{1.0f, 0.0f, 1.0f, 1.0f};
    const Vec3 p = transform().position();
    for (float side : {angle, -angle})
        draw.DrawLine(p, p + math::AngleAxis(side, math::kUp) * back * 3.0f, magenta);
}

}  // namespace tether::game
