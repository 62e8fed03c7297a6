// Spawns the shards of a burst as plain scene objects under the level (at the root without
// one), so they outlive whatever broke; each one ends itself when its life is over. In a
// level they come from its pool of spares, which each burst asks to hold a burst's worth,
// and the pool decides the frame they fly in.
#include "game/gameplay/mechanisms/ShardBurst.h"

#include "engine/core/Reflect.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/mechanisms/Shard.h"
#include "game/gameplay/mechanisms/ShardPool.h"
#include "game/gameplay/mechanisms/ShardThrow.h"
#include "game/gameplay/utils/SceneObjectExtensions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tether::game {

TETHER_COMPONENT(ShardBurst, Component) {
    TETHER_FIELD(_shardCount);
    TETHER_FIELD(_lifetime);
    TETHER_FIELD_RANGE(_speed, 0, 1000);  // m/s
    TETHER_FIELD(_size);
    TETHER_FIELD(_color);
    TETHER_FIELD(_matchRenderer);
    TETHER_FIELD(_referenceRadius);
    TETHER_FIELD(_radiusSource);
    TETHER_OP(Play);
    TETHER_OP(PlayHere);
    TETHER_OP(PlayWithRadius);
    TETHER_OP(PlayAtHit);
}

namespace {
// Shards draw from their own generator, seeded from the frame and the place, so the effect
// never shifts the game's shared random sequence (a rebound's turn stays what the seed says).
std::uint64_t BurstSeed(int frame, const Vec3& p) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(frame + 1);
    for (float c : {p.x, p.y, p.z}) {
        std::uint32_t bits;
        std::memcpy(&bits, &c, sizeof bits);
        h = (h ^ bits) * 0x100000001B3ull;
    }
    return h;
}
// Debris reads a shade darker than the thing it came from.
Color Darker(const Color& c) {
    return {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, c.a};
}
}  // namespace

void ShardBurst::Play(Vec3 point) {
    Spawn(point, CurrentRadius(), _color);
}

void ShardBurst::PlayHere() {
    const MeshRenderer* own =
        _matchRenderer ? gameObject().GetComponentInChildren<MeshRenderer>() : nullptr;
    Spawn(transform().position(), CurrentRadius(), own ? Darker(own->color()) : _color);
}

void ShardBurst::PlayAtHit(RaycastHit hit) {
    Spawn(hit.point, CurrentRadius(), StrikeColor(hit.gameObject()));
}

Color ShardBurst::StrikeColor(const GameObject* struck) const {
    if (!struck) return _color;
    // A wall's collider may sit on the object that draws it, under it or beside it.
    if (const auto* own = struck->GetComponentInChildren<MeshRenderer>()) return own->color();
    if (const auto* above = struck->GetComponentInParent<MeshRenderer>()) return above->color();
    return _color;
}

void ShardBurst::PlayWithRadius(Vec3 point, float radius) {
    Spawn(point, radius, _color);
}

float ShardBurst::CurrentRadius() const {
    const IRadiusAccessor* source = _radiusSource.Get();
    return source ? source->Radius() : _referenceRadius;
}

void ShardBurst::Spawn(Vec3 point, float radius, const Color& color) {
    _latest.clear();
    ++_throws;
    if (_shardCount <= 0 || _lifetime <= 0.0f) return;
    // A bigger blast throws more, larger and faster shards; the scale is kept within reason
    // so a level-data slip cannot flood the scene.
    const float scale =
        _referenceRadius > 0.0f ? std::clamp(radius / _referenceRadius, 0.25f, 3.0f) : 1.0f;
    ShardThrow t;
    t.point = point;
    t.color = color;
    t.count = std::clamp(static_cast<int>(std::lround(_shardCount * std::sqrt(scale))), 1, 64);
    t.size = _size * std::sqrt(scale);
    t.speed = _speed * scale;
    t.lifetime = _lifetime;
    t.seed = BurstSeed(time().frameCount, point);
    // Shards go with the level they burst in; its pool may hold the throw back a frame or two
    // when a great many shards are already flying out this frame.
    if (ShardPool* pool = ShardPool::Of(SceneObjectExtensions::SpawnParentOf(gameObject()))) {
        pool->Throw(t, this, _throws);
        return;
    }
    std::vector<Shard*> shards;
    LaunchShards(t, scene(), nullptr, shards);
    Flew(_throws, shards);
}

void ShardBurst::Flew(int throwNumber, const std::vector<Shard*>& shards) {
    if (throwNumber != _throws) return;  // a later throw of this burst has replaced it
    for (Shard* shard : shards) _latest.push_back({Ref<Shard>(shard), shard->Launches()});
}

void ShardBurst::Start() {
    // The level's pool holds a burst of this size before anything breaks.
    if (_shardCount > 0 && _lifetime > 0.0f)
        if (ShardPool* pool = ShardPool::Of(SceneObjectExtensions::SpawnParentOf(gameObject())))
            pool->Reserve(_shardCount);
}

std::vector<GameObject*> ShardBurst::LiveShards() const {
    // A shard back in its pool, or taken again by another burst, is no longer this burst's.
    std::vector<GameObject*> out;
    for (const Launched& l : _latest)
        if (const Shard* shard = l.shard.Get();
            shard && shard->gameObject().activeSelf() && !shard->gameObject().IsDestroying() &&
            shard->Launches() == l.launch)
            out.push_back(&shard->gameObject());
    return out;
}

}  // namespace tether::game
