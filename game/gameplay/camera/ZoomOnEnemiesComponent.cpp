// The machine stops for good when the roster empties; the camera keeps what it was last asked.
#include "game/gameplay/camera/ZoomOnEnemiesComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "game/gameplay/camera/IdleState.h"

namespace tether::game {

// Each frame hands the ring and the roster to the current state, keeps the state that comes back
// and lets it make its request of the camera. Two events gate this: the end of the camera's
// transition opens it, and the elimination of the roster closes it.
TETHER_COMPONENT(ZoomOnEnemiesComponent, Component) {
    TETHER_FIELD(_minRadius);
    TETHER_FIELD(_maxRadius);
    TETHER_FIELD(_zoomStep);
}

void ZoomOnEnemiesComponent::Start() {
    _cameraMovement = CameraMovement::Instance();
    _enemiesContainer = EnemiesContainer::Instance();
    if (EnemiesContainer* roster = _enemiesContainer.Get())
        roster->OnEnemiesEliminated.AddListener(this, [this] { _isActive = false; });
    if (CameraMovement* camera = _cameraMovement.Get())
        camera->OnAPTransitionComplete.Subscribe(this, [this] { _isCameraReady = true; });
    // Must be owned by a shared_ptr, because a state that stays returns shared_from_this.
    _state = std::make_shared<IdleState>(_zoomStep);
}

void ZoomOnEnemiesComponent::Update() {
    if (!_isCameraReady || !_isActive) return;
    CameraMovement* camera = _cameraMovement.Get();
    const EnemiesContainer* roster = _enemiesContainer.Get();
    if (!camera || !roster) return;
    // The old state stays alive through this call, since _state is replaced only after HandleState
    // has returned.
    _state = _state->HandleState(_minRadius, _maxRadius, transform(), *roster);
    _state->Update(*camera);

    DebugDraw& draw = engine().debugDraw();
    if (draw.enabled()) {
        draw.DrawWireSphere(transform().position(), _minRadius, Color{0.5f, 0.5f, 0.5f, 1.0f});
        draw.DrawWireSphere(transform().position(), _maxRadius, Color{0.0f, 0.0f, 0.0f, 1.0f});
    }
}

}  // namespace tether::game
