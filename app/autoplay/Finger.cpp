// Touches on the stick's area become pointer events of one finger of the input system.
#include "app/autoplay/Finger.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/InputSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace tether::app::autoplay {

namespace {
// A finger of its own, apart from the mouse (0) and scripted clicks.
constexpr int kFingerId = 77;
}  // namespace

Joystick* Finger::ShownStick(Engine& engine) {
    // The first shown in hierarchy order, should there be several.
    Joystick* first = nullptr;
    for (Joystick* j : engine.scene().LiveComponents<Joystick>())
        if (!first || engine.scene().ComesBefore(j->gameObject(), first->gameObject())) first = j;
    return first;
}

bool Finger::Hold(Engine& engine, const Vec2& direction, float amount) {
    InputSystem* input = InputSystem::Of(engine);
    Joystick* stick = ShownStick(engine);
    auto* rt = stick ? stick->GetComponent<RectTransform>() : nullptr;
    Vec2 c[4];
    if (!input || !rt || !rt->GetScreenCorners(c) || rt->width() <= 0.0f) {
        _down = false;
        return false;
    }
    // A full push is the handle's range, in pixels at the area's scale.
    const float pixelsPerUnit = glm::length(c[3] - c[0]) / rt->width();
    const float range = stick->handleRange() * pixelsPerUnit;
    if (!_down) {
        // The thumb rests in the middle of the lower part of the stick's area.
        _origin = Vec2((c[0].x + c[2].x) * 0.5f, c[0].y + (c[2].y - c[0].y) * 0.35f);
        input->InjectPointer(kFingerId, _origin, PointerPhase::Down);
        _down = true;
    }
    Vec2 d = math::Normalized(direction);
    _at = _origin + d * std::clamp(amount, 0.0f, 1.0f) * range;
    input->InjectPointer(kFingerId, _at, PointerPhase::Move);
    return true;
}

void Finger::Lift(Engine& engine) {
    if (!_down) return;
    if (InputSystem* input = InputSystem::Of(engine))
        input->InjectPointer(kFingerId, _at, PointerPhase::Up);
    _down = false;
}

}  // namespace tether::app::autoplay
