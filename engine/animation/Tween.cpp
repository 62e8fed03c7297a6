/*
 * Animates an object's uniform scale through one Tween component that is added on first use and
 * then reused. ScaleTo resets it through Begin, and Update advances the elapsed time and applies
 * the eased scale until the duration is reached. A finished or killed tween stays attached, with
 * _running false.
 */
#include "engine/animation/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

namespace tether {

Tween& Tween::ScaleTo(GameObject& target, float to, float duration, Ease ease) {
    Tween* tween = target.GetComponent<Tween>();
    if (!tween) tween = &target.AddComponent<Tween>();
    tween->Begin(to, duration, ease);
    return *tween;
}

void Tween::Kill(GameObject& target) {
    if (Tween* tween = target.GetComponent<Tween>()) {
        tween->_running = false;
        tween->_onComplete = nullptr;
    }
}

bool Tween::IsTweening(const GameObject& target) {
    const Tween* tween = target.GetComponent<Tween>();
    return tween && tween->_running;
}

// Also clears the callback and the unscaled flag, so SetUnscaled and OnComplete have to be called
// after ScaleTo, on the tween it returns.
void Tween::Begin(float to, float duration, Ease ease) {
    _from = transform().localScale().x;
    _to = to;
    _duration = duration;
    _elapsed = 0.0f;
    _ease = ease;
    _unscaled = false;
    _onComplete = nullptr;
    _running = true;
    if (_duration <= 0.0f) {
        _running = false;
        Apply(_to);
    }
}

void Tween::Apply(float value) { transform().SetLocalScale(Vec3(value)); }

void Tween::Update() {
    if (!_running) return;
    _elapsed += _unscaled ? time().unscaledDeltaTime : time().deltaTime;
    if (_elapsed >= _duration) {
        _running = false;
        Apply(_to);
        // The callback is moved out and the member cleared before the call, so it may start a new
        // tween on the same object without its new state being overwritten here.
        if (auto done = std::move(_onComplete)) {
            _onComplete = nullptr;
            done();
        }
        return;
    }
    Apply(math::Lerp(_from, _to, EaseValue(_ease, _elapsed / _duration)));
}

}  // namespace tether
