// Keeps its object turned the way the main camera looks (a health bar's panel), so it reads
// flat on the screen from wherever the camera is.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace tether::game {

class Billboard : public Component {
public:
protected:
    void Start() override;
    void LateUpdate() override;

private:
    Ref<Transform> _mainCamera;
};

}  // namespace tether::game
