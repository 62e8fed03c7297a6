/*
 * Finds the body on its own object once, on waking, then in each late update draws a line from the
 * object's position along that body's velocity.
 */
#include "game/gameplay/physics/DirectionGizmoComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/DebugDraw.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(DirectionGizmoComponent, Component)

void DirectionGizmoComponent::Awake() { _rb = Ref<Rigidbody>(GetComponent<Rigidbody>()); }

void DirectionGizmoComponent::LateUpdate() {
    DebugDraw& draw = engine().debugDraw();
    const Rigidbody* rb = _rb.Get();
    if (!draw.enabled() || !rb) return;
    const Vec3 from = transform().position();
    // Normalizing drops the speed, so the line shows direction alone.
    draw.DrawLine(from, from + math::Normalized(rb->velocity()) * 2.0f, Color{1.0f, 0.0f, 1.0f, 1.0f});
}

}  // namespace tether::game
