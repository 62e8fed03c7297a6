// The aim arrow on the ball: stretches out while a throw is armed, pulls back when the
// stick is released, and can pulse its scale. At most one of these effects runs at a time.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"

namespace tether::game {

class BallArrowController : public Component {
public:
    /// Grows the arrow from its resting width toward `_grownWidth`.
    void Grow();
    /// Pulls the arrow back from its present width to the resting width.
    void Shrink();
    /// Starts pulsing the scale; refused after a Shrink until the next Grow.
    void Blink();

    bool IsAnimating() const { return IsRoutineRunning(_routine); }

    TETHER_BINDING(BallArrowController);

    /// Durations of growing and shrinking (s).
    float _growTime = 0.0f;
    float _shrinkTime = 0.0f;
    /// Side of the arrow sprite when fully grown (world units).
    float _grownWidth = 0.0f;
    /// Local scale at the far end of a blink.
    Vec3 _blinkScale{1.0f};
    /// Duration of one blink sweep (s).
    float _blinkInterval = 0.0f;

protected:
    void Awake() override;
    void Start() override;

private:
    void Restart(Routine routine);
    void SetWidth(float width);
    Routine Co_Grow();
    Routine Co_Shrink();
    Routine Co_Blink();

    Ref<SpriteRenderer> _spriteRenderer;
    Vec2 _initialSize{1.0f};
    Vec3 _initialScale{1.0f};
    RoutineHandle _routine;
    bool _shouldShrink = false;
};

}  // namespace tether::game
