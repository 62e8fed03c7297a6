// What every enemy shares: its companions, the wait for the action phase, waking up when its
// detector first sees the player, whether it is on screen (its pivot, and its ground footprint
// widened by a margin, which the camera zoom reads), its death report, and the hooks each
// kind of enemy fills in.
#pragma once

#include <array>

#include "engine/animation/Animator.h"
#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/gameplay/creatures/HealthComponent.h"
#include "game/gameplay/creatures/PlayerDetector.h"
#include "game/gameplay/creatures/TransformEventArgs.h"

namespace tether::game {

class GameManager;

class AbstractSimpleEnemy : public Component {
public:
    /// Raised when the enemy dies, with the enemy.
    Event<AbstractSimpleEnemy&> OnEnemyKilled;

    /// Has seen the player and is still alive.
    bool IsEnemyActive() const { return IsActive; }
    /// The pivot was on screen in the last frame computed.
    bool IsVisible() const { return _isVisible; }
    /// The four widened corners of the ground footprint were all on screen.
    bool AreAllBoundsVisible() const { return _areAllBoundsVisible; }
    Collider* GetCollider() const { return _collider.Get(); }
    /// The footprint corners of the last frame computed: left-bottom, left-top, right-top,
    /// right-bottom.
    std::array<Vec3, 4> WidenedCorners() const {
        return {leftBottomBoundPositionWithExtra, leftTopBoundPositionWithExtra,
                rightTopBoundPositionWithExtra, rightBottomBoundPositionWithExtra};
    }

    /// Screen position of a world point with the main camera (pixels, z the depth).
    static Vec3 ScreenPosition(const Camera& camera, const Vec3& world);
    /// In front of the camera and strictly inside the screen.
    static bool IsOnScreen(const Vec3& screen, const Vec2& screenSize);

    TETHER_BINDING(AbstractSimpleEnemy);

    /// Margin added on every side of the collider's footprint (m).
    float _extraValueForCameraZoom = 3.0f;

protected:
    AbstractSimpleEnemy() = default;  // only the kinds of enemy are placed

    void Awake() override;
    void Start() override;
    void Update() override;

    // Hooks of the kinds of enemy; overrides call the base first where they extend it.
    virtual void OnAwake() {}
    virtual void OnDie();
    virtual void OnStartActionPhase();
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnPlayerDetected(PlayerDetector& sender, const TransformEventArgs* e);

    Ref<HealthComponent> Health;
    Ref<tether::Animator> Animator;
    Ref<Transform> Target;
    bool IsActive = false;
    bool IsGameStarted = false;
    Vec3 leftBottomBoundPositionWithExtra{0.0f};
    Vec3 leftTopBoundPositionWithExtra{0.0f};
    Vec3 rightTopBoundPositionWithExtra{0.0f};
    Vec3 rightBottomBoundPositionWithExtra{0.0f};
    bool _isVisible = false;
    bool _areAllBoundsVisible = false;

private:
    Ref<PlayerDetector> _playerDetector;
    Ref<Collider> _collider;
    Ref<Camera> _mainCamera;
    Ref<GameManager> _gameManager;
};

}  // namespace tether::game
