// The controls may appear only when their screen is first shown, so they are polled for.
#include "game/gameplay/physics/MoveTowardsTargetPredicate.h"

#include "engine/core/Reflect.h"

#include "engine/core/Transform.h"

namespace tether::game {

TETHER_COMPONENT(MoveTowardsTargetPredicate, AbstractPredicate) {
    TETHER_FIELD(_source);
    TETHER_FIELD(_target);
    TETHER_FIELD(_errorLimit);
}

void MoveTowardsTargetPredicate::Start() {
    StartRoutine(Co_FindControls());
}

Routine MoveTowardsTargetPredicate::Co_FindControls() {
    while (!_controls) {
        _controls = UiControls::Instance();
        if (_controls) break;
        co_await WaitFrame{};
    }
}

bool MoveTowardsTargetPredicate::Test() const {
    const GameObject* source = _source.Get();
    const GameObject* target = _target.Get();
    if (!source || !target) return false;
    const Vec3 n =
        math::Normalized(target->transform().position() - source->transform().position());
    const UiControls* controls = _controls.Get();
    const Vec2 s = math::Normalized(controls ? controls->MoveDir() : Vec2(0.0f));
    // The stick's vertical axis stands for world z.
    return n.x * s.x + n.z * s.y >= 1.0f - _errorLimit;
}

}  // namespace tether::game
