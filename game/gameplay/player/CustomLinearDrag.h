// Damps its body's velocity per local axis once in every physics step while enabled.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"

namespace tether::game {

class CustomLinearDrag : public Component {
public:
    TETHER_BINDING(CustomLinearDrag);

    /// Damping per local axis: each step the local velocity is divided by (1 + drag).
    Vec3 _drag{0.0f};

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    Ref<Rigidbody> _rb;
};

}  // namespace tether::game
