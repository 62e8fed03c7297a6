// Cuts the speed of the body on its object to a fifth, on request.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

namespace tether::game {

class SpeedControlComponent : public Component {
public:
    TETHER_BINDING(SpeedControlComponent);

    /// Divides the body's velocity by 5 on every axis.
    void CutSpeed();

protected:
    void Awake() override;

private:
    Ref<Rigidbody> _rb;
};

}  // namespace tether::game
