// Whether a release of the stick can launch the ball right now, shown on the aim arrow: the
// arrow is dimmed while the ball still flies or the dash is busy or cooling down, and a
// release in that time shakes it and is counted (and logged) as refused. It only tells: the
// release itself goes on to the dash as always.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "engine/math/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/player/BallFlyManager.h"
#include "game/gameplay/player/PlayerDashManager.h"

namespace tether::game {

class LaunchReadiness : public Component, public SingleInstance<LaunchReadiness> {
public:
    /// True when a release now would throw the player at a resting ball.
    bool IsReady() const { return _isReady; }
    /// Releases made while a launch was not possible.
    int RefusedReleases() const { return _refusedReleases; }
    /// Every stick release in the level in play, refused or not.
    int Releases() const { return _releases; }
    /// Flights of the ball started since this level began.
    int Launches() const { return _launches; }
    /// The arrow's sideways offset from its rest, while a refusal shakes it (world units).
    float ShakeOffset() const { return _shakeOffset; }

    TETHER_BINDING(LaunchReadiness);

    Ref<BallFlyManager> _flyManager;
    Ref<PlayerDashManager> _dashManager;
    /// The arrow's colour when a release launches, and while it cannot.
    Color _readyColor{1, 1, 1, 0.8f};
    Color _notReadyColor{0.55f, 0.58f, 0.64f, 0.35f};
    /// Time the colour takes to change over (s).
    float _fadeTime = 0.15f;
    /// The refusal's shake: length (s), sideways reach (world units), back-and-forths.
    float _shakeTime = 0.3f;
    float _shakeAmplitude = 0.15f;
    float _shakeCycles = 3.0f;
    /// Raised on each refused release, and when a launch becomes possible again.
    WiredEvent<> _onRefused;
    WiredEvent<> _onReady;
    /// Raised when the level's first flight of the ball starts (a lesson can wait for it).
    WiredEvent<> _onFirstLaunch;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnStickUp();
    bool ComputeReady() const;
    Routine Co_Shake();

    Ref<SpriteRenderer> _sprite;
    Ref<MoveComponent> _move;
    bool _isReady = true;
    bool _wasFlying = false;
    int _refusedReleases = 0;
    int _releases = 0;
    int _launches = 0;
    float _shakeOffset = 0.0f;
    float _restX = 0.0f;
    RoutineHandle _shake;
};

}  // namespace tether::game
