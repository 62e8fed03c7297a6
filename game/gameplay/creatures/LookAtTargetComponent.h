// Turns an object about the vertical, a share of the remaining turn each frame, toward a
// target transform (given or found by tag) or a fixed point that wins while it is set.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"

#include <string>

namespace tether {
class Rigidbody;
}

namespace tether::game {

enum class LookupStrategy { Reference = 0, Tag = 1 };
TETHER_ENUM(LookupStrategy, {"Reference", 0}, {"Tag", 1})

class LookAtTargetComponent : public Component {
public:
    /// Turns toward `reference` from now on (null: no transform target).
    void UpdateTarget(Transform* reference);
    /// Turns toward a fixed point; the zero vector removes the point.
    void UpdateTargetPosition(Vec3 position);

    TETHER_BINDING(LookAtTargetComponent);

    LookupStrategy _lookupStrategy = LookupStrategy::Reference;
    Ref<Transform> _targetReference;
    std::string _targetTag;
    /// Share of the remaining turn made each frame (not scaled by the frame time).
    float _rotationSpeed = 0.1f;
    /// Rotated directly when the body is kinematic; none means this object.
    Ref<Transform> _owner;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Ref<Rigidbody> _rigidbody;
    Ref<Transform> _target;
    Vec3 _targetPosition{0.0f};
    bool _isOwnerPresent = false;
    bool _isTargetPresent = false;
    bool _isTargetPositionPresent = false;
};

}  // namespace tether::game
