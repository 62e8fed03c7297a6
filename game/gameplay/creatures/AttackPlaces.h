// The places around one target from which chasers strike it. Only so many chasers fit on the
// ring at striking reach without standing inside one another; when more want the target, the
// nearest that fit keep going for it and the rest wait on outer rings, each at a place of its
// own, until a place near the target frees up (a striker dies or is knocked farther away than
// a waiting one). While no more chasers want the target than the ring holds, every chaser
// goes for the target as if nobody counted. Kept on the target's object.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <optional>
#include <vector>

namespace tether::game {

class AttackPlaces : public Component {
public:
    /// The places kept around `target` (made there when missing), or null without a target.
    static AttackPlaces* Of(Transform* target);
    /// How many chasers of `chaserRadius` stand on a ring of `ringRadius` (from the target's
    /// centre to theirs) without overlapping; at least one.
    static int RingCapacity(float ringRadius, float chaserRadius);

    /// Counts `chaser` among those that want the target: it strikes from `reach` beyond the
    /// target's edge and is `radius` round. Joining again updates the figures.
    void Join(Transform& chaser, float radius, float reach);
    /// The chaser no longer wants the target.
    void Leave(const Transform& chaser);
    /// Where `chaser` should wait this frame, or nothing when it goes for the target itself
    /// (it holds a striking place, or it is not counted here). Places are shared out once a
    /// frame, at the first question, by where everyone stands then.
    std::optional<Vec3> WaitingPlace(const Transform& chaser);
    /// Striking places on the ring around the target, for the chasers counted now.
    int Capacity() const;
    /// Chasers counted now.
    int Wanting() const { return static_cast<int>(_chasers.size()); }

    TETHER_BINDING(AttackPlaces);

    /// The target's radius (m): from its collider when Of makes the places (level data that
    /// places them on the target sets its own).
    float _targetRadius = 0.0f;

    // Bookkeeping for the chasers' plans; what it decides shows in where they walk.
    bool PartOfStateHash() const override { return false; }

private:
    struct Chaser {
        Ref<Transform> transform;
        float radius = 0.0f;
        float reach = 0.0f;
        std::optional<Vec3> waitAt;
    };
    float RingRadius() const;
    float ChaserRadius() const;
    void ShareOut();

    std::vector<Chaser> _chasers;
    int _sharedOnFrame = -1;
};

}  // namespace tether::game
