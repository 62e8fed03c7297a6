// Start-up, the action-phase glide, the follow and the distance easing of the camera rig.
#include "game/gameplay/camera/CameraMovement.h"

#include "engine/core/Reflect.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/gameplay/player/Player.h"

#include <algorithm>

namespace tether::game {

TETHER_COMPONENT(CameraMovement, Component) {
    TETHER_FIELD(_toApTransitionTime);
    TETHER_FIELD(_positionTransitionSpeed);
    TETHER_FIELD(_distanceTransitionSpeed);
    TETHER_FIELD(_maxZoomIn);
    TETHER_FIELD(_MMPhase);
    TETHER_FIELD(_APPhase);
    // ZoomIn and ZoomOut are overloaded, so the signature picks the version that takes a distance.
    TETHER_OP_OF(ZoomIn, void(float));
    TETHER_OP_OF(ZoomOut, void(float));
    TETHER_OP(StopZoom);
    TETHER_OP(ResetZoom);
}

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

// Casts the stored component reference at each use; the result is null when there is no holder, so
// callers test it.
IOriginalPositionHolder* CameraMovement::Holder() const {
    return dynamic_cast<IOriginalPositionHolder*>(_originalPositionHolder.Get());
}

void CameraMovement::Awake() {
    SetInstance();
    _originalPositionHolder = dynamic_cast<Component*>(GetComponent<IOriginalPositionHolder>());
}

void CameraMovement::Start() {
    // Either component may start first; both orders end in the same state.
    IOriginalPositionHolder* holder = Holder();
    // Without a holder _isActive stays false, and neither FixedUpdate nor LateUpdate moves the
    // rig.
    if (!holder) return;
    if (holder->IsInitialized())
        OnHolderInitialized();
    else
        holder->SubscribeInitialized(this, [this] { OnHolderInitialized(); });
}

void CameraMovement::OnHolderInitialized() {
    if (Player* player = Player::Instance()) _target = &player->gameObject();
    if (GameManager* gm = GameManager::Instance())
        gm->OnStartActionPhase.Subscribe(this, [this] { OnStartActionPhase(); });
    // Opens half of the gate in FixedUpdate and LateUpdate; OnStartActionPhase opens the other
    // half.
    _isActive = true;
    if (const GameObject* menu = _MMPhase.Get()) {
        Holder()->ChangeOriginalPosition(menu->transform().position());
        transform().SetRotation(menu->transform().rotation());
    }
}

// Prepares the glide and fixes the direction and distance that Follow uses afterwards. Without an
// action anchor nothing is measured, and Glide returns at each step.
void CameraMovement::OnStartActionPhase() {
    _isGameStarted = true;
    const GameObject* action = _APPhase.Get();
    if (!action) return;
    _apDestination = action->transform().position();
    _apTransitionTimeElapsed = 0.0f;
    // Without a player the anchor stands in for it, which makes the distance zero; Follow does
    // nothing in that case.
    const Vec3 player = _target ? _target->transform().position() : _apDestination;
    _dirToTarget = math::Normalized(_apDestination - player);
    // With the player at the origin and the anchor at (0, 6, 8), the distance is 10. All three
    // values start equal, so no zoom is pending.
    _initialDistance = _destinationDistance = _distance = glm::length(_apDestination - player);
}

// Each physics step runs either the glide or the follow. Glide sets _isCameraReady at its end and
// nothing here clears it, so the glide completes once.
void CameraMovement::FixedUpdate() {
    if (!_isGameStarted || !_isActive) return;
    if (!_isCameraReady)
        Glide();
    else
        Follow();
}

void CameraMovement::Glide() {
    IOriginalPositionHolder* holder = Holder();
    const GameObject* action = _APPhase.Get();
    const GameObject* menu = _MMPhase.Get();
    if (!holder || !action) return;
    // Tested before t is computed, so a zero transition time ends the glide at once instead of
    // dividing by zero.
    if (_toApTransitionTime <= _apTransitionTimeElapsed) {
        _isCameraReady = true;
        holder->ChangeOriginalPosition(_apDestination);
        transform().SetRotation(action->transform().rotation());
        OnAPTransitionComplete.Raise();
        return;
    }
    // Each step closes the fraction t of the gap that is left, so the rig is near the anchor
    // well before the glide's time is up; the last step snaps it there.
    const float t = Clamp01(_apTransitionTimeElapsed / _toApTransitionTime);
    // With a 0.5 s glide and 0.1 s steps, t runs 0, 0.2, 0.4, 0.6, 0.8, which leaves about 4% of
    // the gap for the final snap.
    const Vec3 p = holder->OriginalPosition();
    holder->ChangeOriginalPosition(p + (_apDestination - p) * t);
    // The turn blends from the menu anchor's rotation, so it does not compound as the position
    // does; without that anchor it starts from the present rotation and does.
    const Quat from = menu ? menu->transform().rotation() : transform().rotation();
    transform().SetRotation(math::Nlerp(from, action->transform().rotation(), t));
    _apTransitionTimeElapsed += time().fixedDeltaTime;
}

void CameraMovement::Follow() {
    IOriginalPositionHolder* holder = Holder();
    const GameObject* target = _target.Get();
    if (!holder || !target) return;
    // The direction is never measured again, so the rig keeps its viewing angle while only
    // _distance varies.
    _destinationPosition = target->transform().position() + _dirToTarget * _distance;
    const Vec3 p = holder->OriginalPosition();
    // A _positionTransitionSpeed of 0 leaves the rig where it is; 1 puts it on the destination in
    // one step.
    holder->ChangeOriginalPosition(p +
                                   (_destinationPosition - p) * Clamp01(_positionTransitionSpeed));
}

void CameraMovement::LateUpdate() {
    if (!_isGameStarted || !_isActive) return;
    const float gap = _distance - _destinationDistance;
    // The gap is compared squared, so easing stops within about 0.22 of the destination and the
    // remainder stays.
    if (gap * gap <= 0.05f) return;
    // At 0.03 a gap of 10 shrinks to 9.7 in one frame.
    _distance += (_destinationDistance - _distance) * Clamp01(_distanceTransitionSpeed);
}

void CameraMovement::ZoomIn() {
    ZoomIn(_maxZoomIn);
}

void CameraMovement::ZoomIn(float distanceDelta) {
    // Counts from the present distance, not the pending one, so quick repeated calls do not add
    // up. From 12, with an initial distance of 20, a _maxZoomIn of 15 and a delta of 10, max(2, 5)
    // gives 5.
    _destinationDistance = std::max(_distance - distanceDelta, _initialDistance - _maxZoomIn);
}

void CameraMovement::ZoomOut(float deltaDistance) {
    _destinationDistance = _distance + deltaDistance;
}

void CameraMovement::StopZoom() {
    // Cancels a pending zoom by closing the gap that LateUpdate eases.
    _destinationDistance = _distance;
}

void CameraMovement::ResetZoom() {
    _destinationDistance = _initialDistance;
}

}  // namespace tether::game
