// A tween of an object's uniform local scale to a value over a duration, with an easing
// curve. An object has at most one: starting another replaces the running one from where
// it stands. The tween is a component of its object, so it ends with the object, and it
// pauses while the object is inactive.
#pragma once

#include "engine/animation/Ease.h"
#include "engine/core/Component.h"

#include <functional>

namespace tether {

class Tween : public Component {
public:
    /// Starts tweening `target`'s uniform local scale from its current x scale to `to` over
    /// `duration` s of scaled time; replaces the tween already running on it. A duration of
    /// 0 or less sets the end value at once.
    static Tween& ScaleTo(GameObject& target, float to, float duration, Ease ease = Ease::OutQuad);
    /// Stops the tween on `target`, leaving the scale where it is; nothing when there is none.
    static void Kill(GameObject& target);
    /// True while a tween runs on `target`.
    static bool IsTweening(const GameObject& target);

    bool IsRunning() const { return _running; }
    float EndValue() const { return _to; }
    /// Counts real time instead of scaled time (screens that play while the game is paused).
    void SetUnscaled(bool unscaled) { _unscaled = unscaled; }
    /// Called once when the tween reaches its end value (not when it is killed or replaced).
    void OnComplete(std::function<void()> callback) { _onComplete = std::move(callback); }

protected:
    void Update() override;

private:
    void Begin(float to, float duration, Ease ease);
    void Apply(float value);

    float _from = 1.0f;
    float _to = 1.0f;
    float _duration = 0.0f;
    float _elapsed = 0.0f;
    Ease _ease = Ease::OutQuad;
    bool _running = false;
    bool _unscaled = false;
    std::function<void()> _onComplete;
};

}  // namespace tether
