// The visible strike: a burst of small shards in the struck thing's colour, sized from a
// blast radius when one is given.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/IRef.h"
#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/RaycastHit.h"
#include "game/gameplay/mechanisms/IRadiusAccessor.h"

#include <vector>

namespace tether::game {

class Shard;

class ShardBurst : public Component {
public:
    TETHER_BINDING(ShardBurst);

    /// Throws a burst from `point` (world), scaled by the radius source when there is one.
    void Play(Vec3 point);
    /// Throws a burst from this object's own position (a piece breaking), in the colour of
    /// the object's own mesh when `_matchRenderer` is set and it has one.
    void PlayHere();
    /// Throws a burst where a strike hit, in the colour of the struck object (its own mesh,
    /// or the nearest one above it), or `_color` when it has none.
    void PlayAtHit(RaycastHit hit);
    /// The colour a strike on `struck` throws its shards in.
    Color StrikeColor(const GameObject* struck) const;
    /// Throws a burst from `point` sized for a blast of `radius` (world units).
    void PlayWithRadius(Vec3 point, float radius);

    /// The shards of the latest burst that still fly (none yet while its pool holds it back).
    std::vector<GameObject*> LiveShards() const;
    /// Told by the pool when the shards of this burst's throw number `throwNumber` fly.
    void Flew(int throwNumber, const std::vector<Shard*>& shards);

protected:
    void Start() override;

private:
    /// A shard of this burst's flight: the one it launched, and which launch that was.
    struct Launched {
        Ref<Shard> shard;
        int launch = 0;
    };
    void Spawn(Vec3 point, float radius, const Color& color);
    float CurrentRadius() const;

    int _shardCount = 8;
    float _lifetime = 0.6f;  // seconds a shard lives
    float _speed = 4.0f;     // launch speed at scale 1 (m/s)
    float _size = 0.18f;     // edge of a shard at scale 1 (m)
    Color _color{0.82f, 0.52f, 0.27f, 1.0f};
    bool _matchRenderer = true;
    /// Blast radius that counts as scale 1.
    float _referenceRadius = 2.0f;
    IRef<IRadiusAccessor> _radiusSource;
    std::vector<Launched> _latest;
    int _throws = 0;  // bursts thrown so far; the latest one's shards are listed
};

}  // namespace tether::game
