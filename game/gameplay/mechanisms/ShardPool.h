// Spare shards kept under a level: a burst takes shards that exist instead of making them,
// and a shard whose life is over becomes a spare again. The spares are made a few a frame
// from the level's first frame on (its start screen), and go with the level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/mechanisms/ShardThrow.h"

#include <deque>
#include <vector>

namespace tether::game {

class ShardBurst;

class ShardPool : public Component {
public:
    /// Most spares made ahead of need, whatever the bursts of a level ask for.
    static constexpr int kMostWarmed = 96;
    /// Spares made ahead in one frame.
    static constexpr int kWarmedPerFrame = 16;
    /// Most shards set flying in one frame. A throw that would pass it waits, whole and in
    /// turn, for the next frames: one strike that breaks a whole wall and its crates spreads
    /// their shards over a few frames instead of paying for all of them in one.
    static constexpr int kMostLaunchedPerFrame = 12;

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
    /// Sets the shards of `t` flying now when this frame's share allows it (a throw always
    /// flies when it is the frame's first), or after the throws already waiting. `from` is
    /// told of the shards when they fly, if it is still there; the shards fly either way.
    void Throw(const ShardThrow& t, ShardBurst* from, int throwNumber);
    /// Throws waiting for a later frame.
    int Waiting() const { return static_cast<int>(_waiting.size()); }

protected:
    void Update() override;

private:
    GameObject& Make(bool active);
    /// Whether a throw of `count` shards may fly in the present frame.
    bool FitsThisFrame(int count);
    void Launch(const ShardThrow& t, ShardBurst* from, int throwNumber);

    struct HeldThrow {
        ShardThrow t;
        Ref<ShardBurst> from;
        int throwNumber = 0;
    };
    std::deque<HeldThrow> _waiting;
    int _frame = -1;        // the frame _launched counts for
    int _launched = 0;      // shards set flying in that frame

    std::vector<Ref<GameObject>> _spares;
    int _wanted = 0;  // spares asked to be made ahead
    int _warmed = 0;  // spares made ahead so far
};

}  // namespace tether::game
