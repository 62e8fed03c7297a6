// The enemy base's lifecycle and its per-frame screen tests.
#include "game/gameplay/creatures/AbstractSimpleEnemy.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"

namespace tether::game {

// Finds the enemy's companions in Awake, subscribes to their events in Start, and lets those
// events set the flags that Update reads. The action phase starts the screen tests, and detecting
// the player adds the OnUpdate hook. Death is announced to listeners first and then clears the
// active flag.
TETHER_COMPONENT(AbstractSimpleEnemy, Component) {
    TETHER_FIELD(_extraValueForCameraZoom);
}

Vec3 AbstractSimpleEnemy::ScreenPosition(const Camera& camera, const Vec3& world) {
    return camera.WorldToScreenPoint(world);
}

bool AbstractSimpleEnemy::IsOnScreen(const Vec3& screen, const Vec2& size) {
    // The depth test comes with the other two because a point behind the camera can still project
    // to x and y within the screen.
    return screen.z > 0.0f && screen.x > 0.0f && screen.x < size.x && screen.y > 0.0f &&
           screen.y < size.y;
}

void AbstractSimpleEnemy::Awake() {
    _playerDetector = GetComponent<PlayerDetector>();
    _collider = gameObject().GetComponentInParent<Collider>();
    Health = gameObject().GetComponentInParent<HealthComponent>();
    Animator = gameObject().GetComponentInChildren<tether::Animator>();
    // Runs last so that an override can already use Health and Animator.
    OnAwake();
}

void AbstractSimpleEnemy::Start() {
    if (PlayerDetector* d = _playerDetector.Get())
        d->OnPlayerDetected.Subscribe(this,
                                      [this](PlayerDetector& sender, const TransformEventArgs* e) {
                                          OnPlayerDetected(sender, e);
                                      });
    _mainCamera = Camera::Main(scene());
    // The hook runs before the action-phase and death subscriptions below are made, but after the
    // detector's.
    OnStart();
    if (GameManager* gm = GameManager::Instance()) {
        _gameManager = gm;
        gm->OnStartActionPhase.Subscribe(this, [this] { OnStartActionPhase(); });
    }
    if (HealthComponent* h = Health.Get()) h->OnDie.AddListener(this, [this] { OnDie(); });
}

void AbstractSimpleEnemy::OnPlayerDetected(PlayerDetector&, const TransformEventArgs* e) {
    // Without event data there is no target, so the enemy stays as it was.
    if (!e) return;
    Target = e->GetTransform();
    IsActive = true;
}

void AbstractSimpleEnemy::OnStartActionPhase() {
    IsGameStarted = true;
}

void AbstractSimpleEnemy::OnDie() {
    // Raised before the flag is cleared, so listeners still see the enemy as active.
    OnEnemyKilled.Raise(*this);
    IsActive = false;
}

void AbstractSimpleEnemy::Update() {
    // Until the action phase both visibility flags keep their initial false, so the roster counts
    // no enemy as in view.
    if (!IsGameStarted) return;
    const Camera* camera = _mainCamera.Get();
    if (!camera) camera = Camera::Main(scene());  // a level whose rig arrived later
    const Vec2 size = Camera::ScreenSize(engine());
    _isVisible = camera && IsOnScreen(ScreenPosition(*camera, transform().position()), size);

    // The collider's footprint on the ground plane, grown by the margin on every side.
    if (const Collider* collider = _collider.Get()) {
        const Bounds b = collider->bounds();
        const float m = _extraValueForCameraZoom;
        // With a centre x of 10, a half-extent of 1 and a margin of 3, the footprint runs from 6
        // to 14.
        const float x0 = b.center.x - b.extents.x - m, x1 = b.center.x + b.extents.x + m;
        const float z0 = b.center.z - b.extents.z - m, z1 = b.center.z + b.extents.z + m;
        leftBottomBoundPositionWithExtra = {x0, 0.0f, z0};
        leftTopBoundPositionWithExtra = {x0, 0.0f, z1};
        rightTopBoundPositionWithExtra = {x1, 0.0f, z1};
        rightBottomBoundPositionWithExtra = {x1, 0.0f, z0};
    }
    // Starts true when there is a camera, and the first corner off screen settles it as false.
    _areAllBoundsVisible = camera != nullptr;
    if (camera)
        for (const Vec3& corner : WidenedCorners())
            if (!IsOnScreen(ScreenPosition(*camera, corner), size)) {
                _areAllBoundsVisible = false;
                break;
            }

    // Comes after the screen tests so the hook reads this frame's flags; inactive enemies have
    // theirs refreshed too.
    if (IsActive) OnUpdate();
}

}  // namespace tether::game
