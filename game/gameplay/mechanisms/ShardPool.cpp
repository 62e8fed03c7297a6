// A spare is a whole shard object (its mesh and its flight) that is only switched off, so
// taking one costs an activation where a new one costs an object and two components.
#include "game/gameplay/mechanisms/ShardPool.h"

#include "engine/core/Reflect.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/gameplay/mechanisms/Shard.h"

#include <algorithm>

namespace tether::game {

TETHER_REGISTER_COMPONENT(ShardPool, Component)

ShardPool* ShardPool::Of(Transform* level) {
    if (!level) return nullptr;
    GameObject& owner = level->gameObject();
    if (ShardPool* pool = owner.GetComponent<ShardPool>()) return pool;
    return &owner.AddComponent<ShardPool>();
}

GameObject& ShardPool::Make(bool active) {
    // A spare is made awake and then switched off, so a burst that takes it later only
    // switches it on: waking its components is done here, ahead of the break.
    GameObject& go = Shard::Create(scene(), &transform());
    go.GetComponent<Shard>()->SetPool(this);
    if (!active) go.SetActive(false);
    return go;
}

GameObject& ShardPool::Take() {
    while (!_spares.empty()) {
        GameObject* spare = _spares.back().Get();
        _spares.pop_back();
        if (!spare || spare->IsDestroying()) continue;
        spare->SetActive(true);
        return *spare;
    }
    return Make(true);
}

void ShardPool::Return(GameObject& shard) {
    shard.SetActive(false);
    _spares.emplace_back(&shard);
}

void ShardPool::Reserve(int count) {
    _wanted = std::min(kMostWarmed, _wanted + std::max(0, count));
}

int ShardPool::Spares() const {
    return static_cast<int>(std::count_if(_spares.begin(), _spares.end(), [](const auto& s) {
        return s.Get() != nullptr;
    }));
}

void ShardPool::Update() {
    for (int n = 0; n < kWarmedPerFrame && _warmed < _wanted; ++n, ++_warmed) {
        _spares.emplace_back(&Make(false));
    }
}

}  // namespace tether::game
