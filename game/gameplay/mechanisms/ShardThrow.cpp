// A throw's shards: evenly spread around the vertical with a little jitter, always thrown
// upward, each a little different in size, speed, tumble and life.
#include "game/gameplay/mechanisms/ShardThrow.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/mechanisms/Shard.h"
#include "game/gameplay/mechanisms/ShardPool.h"

namespace tether::game {

// Takes, scales, colours and launches one shard per pass; a count of zero or less leaves `out` as
// it was.
void LaunchShards(const ShardThrow& t, Scene& scene, ShardPool* pool, std::vector<Shard*>& out) {
    // Adding or reordering draws changes how a given seed's burst looks.
    Random rng(t.seed);
    for (int i = 0; i < t.count; ++i) {
        GameObject& go = pool ? pool->Take() : Shard::Create(scene, nullptr);
        // Must precede Launch, which keeps the present scale as the one to shrink from; a reused
        // shard still has its shrunken one.
        go.transform().SetLocalScale(Vec3(t.size * rng.Range(0.6f, 1.2f)));
        const Quat turn = math::FromEulerDegrees(
            {rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f)});
        go.GetComponent<MeshRenderer>()->SetColor(t.color);
        // With 8 shards, slots are 45 degrees and jitter at most 15.75 either way, so neighbours
        // stay at least 13.5 apart.
        const float around = (360.0f / t.count) * (i + rng.Range(-0.35f, 0.35f));
        const Vec3 flat = math::AngleAxis(around, math::kUp) * math::kForward;
        // A rise of 0.6 to 1.4 on a unit vector climbs at about 31 to 54 degrees; normalising
        // keeps steepness from adding speed.
        const Vec3 dir = math::Normalized(flat + Vec3(0, rng.Range(0.6f, 1.4f), 0));
        const float speed = t.speed * rng.Range(0.7f, 1.2f);
        const Vec3 axis(rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f));
        Shard* shard = go.GetComponent<Shard>();
        shard->Launch(t.point, turn, dir * speed, axis, rng.Range(180.0f, 720.0f),
                      t.lifetime * rng.Range(0.8f, 1.2f));
        out.push_back(shard);
    }
}

}  // namespace tether::game
