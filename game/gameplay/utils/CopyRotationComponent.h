// Keeps its object turned like another, after every frame.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace tether::game {

class CopyRotationComponent : public Component {
public:
    TETHER_BINDING(CopyRotationComponent);

    Ref<Transform> _source;

protected:
    void LateUpdate() override;
};

}  // namespace tether::game
