// Makes copies of one template tell apart by name: before its first frame the object's name
// gets its squared distance from the world origin appended.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace tether::game {

class AssignUniqueNameOnStartComponent : public Component {
public:
    static void Reflect(TypeBuilder<AssignUniqueNameOnStartComponent>& t);

    void Start() override;
};

}  // namespace tether::game
