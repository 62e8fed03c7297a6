/*
 * Start records the offset from the target and the object's rotation; Update reapplies them once
 * the action phase has begun, in frames where the player is moving.
 */
#include "game/gameplay/utils/RelativeMovementComponent.h"

#include "engine/core/Reflect.h"

#include "game/gameplay/player/MoveComponent.h"
#include "game/gameplay/utils/TransformExtensions.h"

namespace tether::game {

TETHER_COMPONENT(RelativeMovementComponent, Component) {
    TETHER_FIELD(_target);
}

void RelativeMovementComponent::Start() {
    if (GameManager* gm = GameManager::Instance())
        gm->OnStartActionPhase.Subscribe(this, [this] { _isActive = true; });
    if (const Transform* target = _target.Get()) {
        // The distance includes the height difference while the direction drops it: an offset of
        // (3, 4, 0) gives 5 and (1, 0, 0), so Update places the object at (5, 0, 0) from the
        // target.
        _initialDistance = glm::length(transform().position() - target->position());
        _initialDirection = TransformExtensions::DirectionTo(*target, transform());
    }
    _initialRotation = transform().rotation();
}

void RelativeMovementComponent::Update() {
    const Transform* target = _target.Get();
    const MoveComponent* move = MoveComponent::Instance();
    if (!_isActive || !target || !move || !move->IsMoving()) return;
    transform().SetPosition(target->position() + _initialDirection * _initialDistance);
    transform().SetRotation(_initialRotation);
}

}  // namespace tether::game
