// Spare shards kept under a level: a burst takes shards that exist instead of making them,
// and a shard whose life is over becomes a spare again. The spares are made a few a frame
// from the level's first frame on (its start screen), and go with the level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace tether::game {

class ShardPool : public Component {
public:
    /// Most spares made ahead of need, whatever the bursts of a level ask for.
    static constexpr int kMostWarmed = 96;
    /// Spares made ahead in one frame.
    static constexpr int kWarmedPerFrame = 16;

    /// The pool kept on `level` (made there when missing), or null without a level.
    static ShardPool* Of(Transform* level);

    /// An active shard under the pool's object, ready to be placed and launched: a spare,
    /// or a new one when none is left.
    GameObject& Take();
    /// Makes `shard` a spare again: inactive until taken.
    void Return(GameObject& shard);
    /// Asks for `count` more spares to be made ahead (up to kMostWarmed in all).
    void Reserve(int count);
    /// Spares waiting to be taken.
    int Spares() const;

protected:
    void Update() override;

private:
    GameObject& Make(bool active);

    std::vector<Ref<GameObject>> _spares;
    int _wanted = 0;  // spares asked to be made ahead
    int _warmed = 0;  // spares made ahead so far
};

}  // namespace tether::game
