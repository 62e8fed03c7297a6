// The roster of a level's living enemies: every enemy under the container's object when the
// level starts. It shrinks with each death, reports the last one, and tells the camera zoom
// how many enemies are fully in view.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "game/gameplay/creatures/AbstractSimpleEnemy.h"

#include <vector>

namespace tether::game {

class EnemiesContainer : public Component, public SingleInstance<EnemiesContainer> {
public:
    /// The living enemies in the order they were found (the live list, not a copy). An entry
    /// reads as null once its enemy's object has been destroyed.
    const std::vector<Ref<AbstractSimpleEnemy>>& Enemies() const { return _enemies; }
    /// Roster enemies whose widened footprint is wholly on screen; only active ones unless
    /// `includeNotActive`.
    int CountVisibleEnemiesIncludingExtraBounds(bool includeNotActive) const;

    TETHER_BINDING(EnemiesContainer);

    /// Raised when the roster becomes empty.
    WiredEvent<> OnEnemiesEliminated;

protected:
    void Awake() override { SetInstance(); }
    void Start() override;

private:
    void OnEnemyKilled(AbstractSimpleEnemy& enemy);

    std::vector<Ref<AbstractSimpleEnemy>> _enemies;
};

}  // namespace tether::game
