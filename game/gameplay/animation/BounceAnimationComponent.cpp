/*
 * Moves an object up and down along a curve, in a loop. Awake picks the first component on the
 * same object that holds an original position, and Start switches the bounce on once that holder
 * is initialized. From then on Update advances the time and PlaceAt turns it into a height;
 * without a holder the object is not moved.
 */
#include "game/gameplay/animation/BounceAnimationComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace tether::game {

TETHER_COMPONENT(BounceAnimationComponent, Component) {
    TETHER_FIELD(_animationData);
    TETHER_FIELD(_activeByDefault);
    TETHER_FIELD(_onIterationComplete);
    TETHER_OP(SetActive);
}

void BounceAnimationComponent::Awake() {
    for (auto& c : gameObject().components())
        if (dynamic_cast<IOriginalPositionHolder*>(c.get())) {
            _originalPositionHolder = IRef<IOriginalPositionHolder>(c.get());
            break;
        }
}

void BounceAnimationComponent::Start() {
    IOriginalPositionHolder* holder = _originalPositionHolder.Get();
    if (!holder) return;
    // The rest height is only known once the holder has taken it.
    if (holder->IsInitialized())
        _isActive = _activeByDefault;
    else
        holder->SubscribeInitialized(this, [this] { _isActive = _activeByDefault; });
}

void BounceAnimationComponent::SetActive(bool value) {
    _isActive = value;
    _timePassed = 0.0f;
    PlaceAt(0.0f);
}

void BounceAnimationComponent::Update() {
    if (!_isActive) return;
    const float length = _animationData.AnimationTime();
    // With a length of 0.5 s, a time of 0.52 raises the event and restarts at 0; the extra 0.02 is
    // dropped.
    if (_timePassed >= length) {
        _onIterationComplete.Invoke();
        _timePassed = 0.0f;
    }
    PlaceAt(length > 0.0f ? _timePassed / length : 0.0f);
    _timePassed += time().deltaTime;
}

void BounceAnimationComponent::PlaceAt(float progress) {
    IOriginalPositionHolder* holder = _originalPositionHolder.Get();
    if (!holder) return;
    // Reads the position back so that x and z stay as they are.
    Vec3 p = transform().localPosition();
    p.y = _animationData.Curve().Evaluate(progress) + holder->OriginalPosition().y;
    transform().SetLocalPosition(p);
}

}  // namespace tether::game
