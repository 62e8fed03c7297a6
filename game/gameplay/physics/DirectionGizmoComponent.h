// A debug aid: while debug drawing is on, a magenta line 2 m long shows the way its body moves.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

namespace tether::game {

class DirectionGizmoComponent : public Component {
protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Ref<Rigidbody> _rb;
};

}  // namespace tether::game
