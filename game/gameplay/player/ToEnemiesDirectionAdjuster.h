// Aim assist: bends a throw toward the enemy best aligned with it, among those within reach
// that a straight shot from here would hit; with none, the throw is left alone.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Project.h"
#include "engine/core/Transform.h"
#include "game/gameplay/player/AbstractDirectionAdjuster.h"

namespace tether::game {

class ToEnemiesDirectionAdjuster : public AbstractDirectionAdjuster {
public:
    /// The unit direction to the chosen enemy, or `dir` unchanged when none qualifies.
    Vec3 Adjust(Vec3 dir) override;
    /// Whether a ray from here along `direction` first meets something tagged "Enemy".
    bool CanReachEnemy(Vec3 direction) const;

    /// The enemy chosen by the last call that chose one.
    Transform* ClosestEnemy() const { return _closestEnemy.Get(); }

    TETHER_BINDING(ToEnemiesDirectionAdjuster);

    /// Least alignment (cosine) between the throw and the direction to an enemy.
    float _threshold = 0.0f;
    /// Farthest enemy considered, and the length of the visibility ray (m).
    float _maxDistance = 0.0f;
    /// What the visibility ray can hit: obstacles and enemies.
    LayerMask _obstaclesAndEnemyLayers;

protected:
    void Update() override;

private:
    Vec3 _closestDir{0.0f};
    Ref<Transform> _closestEnemy;
};

}  // namespace tether::game
