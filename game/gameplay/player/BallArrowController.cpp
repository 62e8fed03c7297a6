// Grow, shrink and blink sweeps of the aim arrow. Each sweep samples its fraction before
// adding the frame's time, so the arrow stops just short of the far end of a sweep.
#include "game/gameplay/player/BallArrowController.h"

#include "engine/core/Reflect.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace tether::game {

TETHER_COMPONENT(BallArrowController, Component) {
    TETHER_FIELD(_growTime);
    TETHER_FIELD(_shrinkTime);
    TETHER_FIELD(_grownWidth);
    TETHER_FIELD(_blinkScale);
    TETHER_FIELD(_blinkInterval);
    TETHER_OP(Grow);
    TETHER_OP(Shrink);
    TETHER_OP(Blink);
}

void BallArrowController::Awake() {
    _spriteRenderer = GetComponent<SpriteRenderer>();
}

void BallArrowController::Start() {
    if (_spriteRenderer) _initialSize = _spriteRenderer->size();
    _initialScale = transform().localScale();
}

void BallArrowController::Grow() {
    _shouldShrink = false;
    Restart(Co_Grow());
}

void BallArrowController::Shrink() {
    _shouldShrink = true;
    Restart(Co_Shrink());
}

void BallArrowController::Blink() {
    if (_shouldShrink) return;
    Restart(Co_Blink());
}

void BallArrowController::Restart(Routine routine) {
    StopRoutine(_routine);
    _routine = {};
    // A sweep that ends inside its first step leaves no handle to keep.
    _routine = StartRoutine(std::move(routine));
}

void BallArrowController::SetWidth(float width) {
    if (_spriteRenderer) _spriteRenderer->SetSize({width, width});
    const Vec3 p = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, width * 0.5f});
}

Routine BallArrowController::Co_Grow() {
    // Always from the resting width, even when the arrow is already out.
    float t = 0.0f;
    const float target = _grownWidth;
    while (t < _growTime) {
        SetWidth(math::Lerp(_initialSize.x, target, math::Clamp01(t / _growTime)));
        t += time().deltaTime;
        co_await WaitFrame{};
    }
    _routine = {};
}

Routine BallArrowController::Co_Shrink() {
    // From wherever the arrow is, so a shrink during a grow retracts smoothly.
    float t = 0.0f;
    const float start = _spriteRenderer ? _spriteRenderer->size().x : _initialSize.x;
    while (t < _shrinkTime) {
        SetWidth(math::Lerp(start, _initialSize.x, math::Clamp01(t / _shrinkTime)));
        t += time().deltaTime;
        co_await WaitFrame{};
    }
    _routine = {};
}

Routine BallArrowController::Co_Blink() {
    const Vec3 previous = transform().localScale();
    const Vec3 destination =
        math::ApproxEqual(previous, _initialScale) ? _blinkScale : _initialScale;
    const Vec3 p0 = transform().localPosition();
    float t = 0.0f;
    while (t < _blinkInterval) {
        const Vec3 scale = previous + (destination - previous) * math::Clamp01(t / _blinkInterval);
        transform().SetLocalScale(scale);
        transform().SetLocalPosition({p0.x, p0.y, 2.0f * scale.x});
        t += time().deltaTime;
        co_await WaitFrame{};
    }
    _routine = {};
    // The next sweep starts from where this one stopped, unless a shrink was asked for.
    if (_blinkInterval > 0.0f) Blink();
}

}  // namespace tether::game
