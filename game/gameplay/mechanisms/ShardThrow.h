// One burst's throw: everything its shards need to fly, so a throw can wait a frame or two
// for its turn and still fly as it would have (what threw it may be gone by then).
#pragma once

#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"

#include <cstdint>
#include <vector>

namespace tether {
class Scene;
}

namespace tether::game {

class Shard;
class ShardPool;

struct ShardThrow {
    Vec3 point{0.0f};  // world
    Color color{1, 1, 1, 1};
    int count = 0;
    float size = 0.18f;     // a shard's edge before its own variation (m)
    float speed = 4.0f;     // launch speed before its own variation (m/s)
    float lifetime = 0.6f;  // a shard's life before its own variation (s)
    std::uint64_t seed = 0;  // the shards' own random sequence
};

/// Launches the shards of `t`: spares of `pool`, or new shards at the scene's root without
/// one. The launched shards are appended to `out`.
void LaunchShards(const ShardThrow& t, Scene& scene, ShardPool* pool, std::vector<Shard*>& out);

}  // namespace tether::game
