// Readiness is read once per frame, before the next frame's input, so a release is judged by
// what the player saw on the arrow when letting go.
#include "game/gameplay/player/LaunchReadiness.h"

#include "engine/core/Reflect.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace tether::game {

TETHER_COMPONENT(LaunchReadiness, Component) {
    TETHER_FIELD(_flyManager);
    TETHER_FIELD(_dashManager);
    TETHER_FIELD(_readyColor);
    TETHER_FIELD(_notReadyColor);
    TETHER_FIELD(_fadeTime);
    TETHER_FIELD(_shakeTime);
    TETHER_FIELD(_shakeAmplitude);
    TETHER_FIELD(_shakeCycles);
    TETHER_FIELD(_onRefused);
    TETHER_FIELD(_onReady);
    TETHER_FIELD(_onFirstLaunch);
}

void LaunchReadiness::Awake() {
    SetInstance();
    _sprite = GetComponent<SpriteRenderer>();
}

// The rest x is read once, before any shake, and each shake is measured from it. The move
// component is looked up on the dash manager's object, so without a dash manager no release is
// heard or counted. The first readiness sets the colour at once, with no fade and no _onReady.
void LaunchReadiness::Start() {
    _restX = transform().localPosition().x;
    if (PlayerDashManager* dash = _dashManager.Get()) _move = dash->GetComponent<MoveComponent>();
    if (MoveComponent* move = _move.Get()) move->OnStickUp.Subscribe(this, [this] { OnStickUp(); });
    _isReady = ComputeReady();
    if (SpriteRenderer* s = _sprite.Get()) s->SetColor(_isReady ? _readyColor : _notReadyColor);
}

// A missing reference counts as no obstacle: with neither manager wired the answer is true.
bool LaunchReadiness::ComputeReady() const {
    const BallFlyManager* fly = _flyManager.Get();
    const PlayerDashManager* dash = _dashManager.Get();
    if (fly && fly->IsFlying()) return false;
    if (dash && (dash->IsInDash() || dash->IsPreparing() ||
                 !dash->DashCooldown().IsReady(time().time)))
        return false;
    return true;
}

void LaunchReadiness::Update() {
    const BallFlyManager* fly = _flyManager.Get();
    const bool flying = fly && fly->IsFlying();
    // Counts the change from resting to flying, so a flight lasting many frames adds one launch.
    if (flying && !_wasFlying) {
        ++_launches;
        if (_launches == 1) _onFirstLaunch.Invoke();
    }
    _wasFlying = flying;

    const bool ready = ComputeReady();
    // Must compare with the old value before it is overwritten below; _onReady marks only the
    // change from not ready to ready.
    if (ready && !_isReady) _onReady.Invoke();
    _isReady = ready;

    if (SpriteRenderer* s = _sprite.Get()) {
        const Color& target = _isReady ? _readyColor : _notReadyColor;
        // The share is taken of the gap still left, so the fade slows as it nears the target: with
        // 0.15 s and a 0.03 s frame, each frame covers a fifth of the rest. A frame longer than
        // the fade time, or a fade time of zero, lands on the target at once.
        const float share = _fadeTime > 0.0f ? math::Clamp01(time().deltaTime / _fadeTime) : 1.0f;
        s->SetColor(Color::Lerp(s->color(), target, share));
    }
}

// Judges by the readiness stored in Update instead of computing it anew: the dash manager listens
// to the same release and may already have begun preparing, which would make an accepted release
// look refused.
void LaunchReadiness::OnStickUp() {
    ++_releases;
    if (_isReady) return;
    ++_refusedReleases;
    const BallFlyManager* fly = _flyManager.Get();
    Log::Info("release refused: ",
              fly && fly->IsFlying() ? "the ball is still flying" : "the dash is not ready yet",
              " (refused so far: ", _refusedReleases, ")");
    // Two shakes running together would both write the arrow's x, so the earlier one is stopped
    // first.
    StopRoutine(_shake);
    _shake = StartRoutine(Co_Shake());
    _onRefused.Invoke();
}

Routine LaunchReadiness::Co_Shake() {
    // A quick side-to-side shake that dies away, like a head shaken "no".
    for (float t = 0.0f; t < _shakeTime; t += time().deltaTime) {
        // Falls from 1 towards 0 and scales the sine. With the default settings, t = 0.025 is a
        // quarter of the first swing: 0.15 * 0.917 * 1 gives an offset of about 0.1375.
        const float left = 1.0f - t / _shakeTime;
        _shakeOffset = _shakeAmplitude * left *
                       std::sin(6.2831853f * _shakeCycles * t / _shakeTime);
        Vec3 p = transform().localPosition();
        p.x = _restX + _shakeOffset;
        transform().SetLocalPosition(p);
        co_await WaitFrame{};
    }
    // The last pass usually leaves a small offset, so the exact rest position is written back.
    _shakeOffset = 0.0f;
    Vec3 p = transform().localPosition();
    p.x = _restX;
    transform().SetLocalPosition(p);
}

}  // namespace tether::game
