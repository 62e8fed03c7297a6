// A spare is a whole shard object (its mesh and its flight) that is only switched off, so
// taking one costs an activation where a new one costs an object and two components.
#include "game/gameplay/mechanisms/ShardPool.h"

#include "engine/core/Reflect.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/gameplay/mechanisms/Shard.h"
#include "game/gameplay/mechanisms/ShardBurst.h"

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

bool ShardPool::FitsThisFrame(int count) {
    if (time().frameCount != _frame) {
        _frame = time().frameCount;
        _launched = 0;
    }
    return _launched == 0 || _launched + count <= kMostLaunchedPerFrame;
}

void ShardPool::Launch(const ShardThrow& t, ShardBurst* from, int throwNumber) {
    std::vector<Shard*> shards;
    LaunchShards(t, scene(), this, shards);
    _launched += t.count;
    if (from) from->Flew(throwNumber, shards);
}

void ShardPool::Throw(const ShardThrow& t, ShardBurst* from, int throwNumber) {
    if (_waiting.empty() && FitsThisFrame(t.count)) {
        Launch(t, from, throwNumber);
        return;
    }
    _waiting.push_back({t, Ref<ShardBurst>(from), throwNumber});
}

void ShardPool::Update() {
    while (!_waiting.empty() && FitsThisFrame(_waiting.front().t.count)) {
        const HeldThrow w = _waiting.front();
        _waiting.pop_front();
        Launch(w.t, w.from.Get(), w.throwNumber);
    }
    for (int n = 0; n < kWarmedPerFrame && _warmed < _wanted; ++n, ++_warmed) {
        _spares.emplace_back(&Make(false));
    }
}

}  // namespace tether::game
