// The roster is taken once, before the first frame; enemies created later are not in it.
#include "game/gameplay/creatures/EnemiesContainer.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace tether::game {

// Gathers the enemies below this object and listens for each one's death, which takes its entry
// out of the list. The visible count tests nothing itself: it reads the flags the enemies set in
// their own Update.
TETHER_COMPONENT(EnemiesContainer, Component) {
    TETHER_FIELD(OnEnemiesEliminated);
}

void EnemiesContainer::Start() {
    for (AbstractSimpleEnemy* enemy : gameObject().GetComponentsInChildren<AbstractSimpleEnemy>()) {
        _enemies.emplace_back(enemy);
        enemy->OnEnemyKilled.Subscribe(this, [this](AbstractSimpleEnemy& e) { OnEnemyKilled(e); });
    }
}

void EnemiesContainer::OnEnemyKilled(AbstractSimpleEnemy& enemy) {
    const auto removed = std::erase_if(
        _enemies, [&enemy](const Ref<AbstractSimpleEnemy>& e) { return e.Get() == &enemy; });
    // Requiring a removal keeps a repeated report from an enemy already taken out from raising the
    // event again on an empty roster.
    if (removed > 0 && _enemies.empty()) OnEnemiesEliminated.Invoke();
}

int EnemiesContainer::CountVisibleEnemiesIncludingExtraBounds(bool includeNotActive) const {
    int count = 0;
    for (const Ref<AbstractSimpleEnemy>& ref : _enemies) {
        const AbstractSimpleEnemy* e = ref.Get();
        // Destroyed enemies can leave null entries behind, so the null test must precede the
        // active one.
        if (!e || (!includeNotActive && !e->IsEnemyActive())) continue;
        if (e->AreAllBoundsVisible()) ++count;
    }
    return count;
}

}  // namespace tether::game
