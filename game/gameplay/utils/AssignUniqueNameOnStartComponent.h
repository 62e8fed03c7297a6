// Makes copies of one template tell apart by name: before its first frame the object's name
// gets its squared distance from the world origin appended.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"

namespace tether::game {

class AssignUniqueNameOnStartComponent : public Component {
public:
    void Start() override;
};

}  // namespace tether::game
