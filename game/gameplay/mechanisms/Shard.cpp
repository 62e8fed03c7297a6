// Shards are decoration: no collider and no body, just a ballistic arc that stops on the
// ground, so hundreds of them cost next to nothing and never disturb play. A shard from a
// pool flies as a new one would: launched afresh, first moved on the next frame.
#include "game/gameplay/mechanisms/Shard.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/mechanisms/ShardPool.h"

#include <algorithm>

namespace tether::game {

TETHER_REGISTER_COMPONENT(Shard, Component)

GameObject& Shard::Create(Scene& scene, Transform* parent) {
    GameObject& go = scene.CreateObject("Shard");
    if (parent) go.transform().SetParent(parent, false);
    auto& mesh = go.AddComponent<MeshRenderer>();
    mesh.SetMesh(MeshKind::Cube);
    mesh.SetCastShadows(false);
    go.AddComponent<Shard>();
    return go;
}

void Shard::Launch(const Vec3& position, const Quat& rotation, const Vec3& velocity,
                   const Vec3& spinAxis, float spinDegrees, float lifetime) {
    _position = position;
    _rotation = glm::normalize(rotation);
    transform().SetPosition(_position);
    transform().SetRotation(_rotation);
    _velocity = velocity;
    _spinAxis = math::IsApproxZero(spinAxis) ? math::kUp : math::Normalized(spinAxis);
    _spinDegrees = spinDegrees;
    _lifetime = lifetime;
    _age = 0.0f;
    _startScale = transform().localScale();
    _launchFrame = time().frameCount;
    ++_launches;
}

void Shard::SetPool(ShardPool* pool) {
    _pool = Ref<ShardPool>(pool);
}

void Shard::Update() {
    // A new shard's first update comes the frame after its launch; a reused one keeps to that.
    if (time().frameCount == _launchFrame) return;
    const float dt = time().deltaTime;
    _age += dt;
    if (_age >= _lifetime) {
        if (ShardPool* pool = _pool.Get())
            pool->Return(gameObject());
        else
            scene().Destroy(gameObject());
        return;
    }
    _velocity += engine().project().gravity * dt;
    Vec3 p = _position + _velocity * dt;
    // Resting on the ground: half the shard's height above y = 0, sliding to a stop.
    const float floor = 0.5f * _startScale.y;
    if (p.y < floor) {
        p.y = floor;
        _velocity = Vec3(_velocity.x * 0.5f, 0.0f, _velocity.z * 0.5f);
        _spinDegrees *= 0.5f;
    }
    _position = p;
    _rotation = glm::normalize(math::AngleAxis(_spinDegrees * dt, _spinAxis) * _rotation);
    Transform& t = transform();
    t.SetPosition(_position);
    t.SetRotation(_rotation);
    const float remaining = std::clamp(1.0f - _age / _lifetime, 0.0f, 1.0f);
    t.SetLocalScale(_startScale * remaining);
}

}  // namespace tether::game
