// Pointer dispatch to the screen layer and the joysticks' external drive.
#include "engine/platform/InputSystem.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycast.h"

namespace tether {
namespace {
// Scripted clicks use their own pointer, so they never disturb a held mouse or finger.
constexpr int kScriptPointer = 1000;
// A stick must be pushed further than this to count, measured on its length and not per axis:
// (0.15, 0.15) has length 0.21 and passes. The direction is then used as it is, not rescaled from
// the edge of the zone.
constexpr float kGamepadDeadZone = 0.2f;
}  // namespace

InputSystem* InputSystem::Of(const Engine& engine) {
    return engine.GetSystem<InputSystem>();
}

void InputSystem::InjectPointer(int id, const Vec2& position, PointerPhase phase) {
    _queue.push_back({id, position, phase});
}

// True means the click was queued, not that the target got it: Dispatch raycasts at the centre
// later, so an object lying on top there takes the press instead.
bool InputSystem::InjectClick(GameObject& target) {
    auto* rt = target.GetComponent<RectTransform>();
    Vec2 c[4];
    if (!target.activeInHierarchy() || !rt || !rt->GetScreenCorners(c)) {
        Log::Warning("click on '", target.Path(), "': it is not a visible screen-layer object");
        return false;
    }
    // The mean of the corners holds for rotated rectangles too: (100, 200), (300, 200), (300, 260)
    // and (100, 260) give (200, 230).
    Vec2 centre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    InjectPointer(kScriptPointer, centre, PointerPhase::Down);
    InjectPointer(kScriptPointer, centre, PointerPhase::Up);
    return true;
}

void InputSystem::InjectStick(const Vec2& direction) {
    _injected = direction;
}

void InputSystem::SetDirectionKeys(bool up, bool down, bool left, bool right) {
    // Opposite keys cancel out; up and right together give (1, 1), which is normalised so a
    // diagonal is no stronger than a single key.
    Vec2 k{(right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f), (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f)};
    _keys = math::Normalized(k);
}

Vec2 InputSystem::ExternalDirection() const {
    // A script outranks the devices, and a zero injection means none, so the gamepad and then the
    // keys take over again.
    if (_injected != Vec2(0.0f)) return _injected;
    if (glm::length(_gamepad) > kGamepadDeadZone) return _gamepad;
    return _keys;
}

void InputSystem::Input(Engine& engine) {
    // Events queued by a handler run in the next frame.
    auto queue = std::move(_queue);
    // A moved-from vector has no guaranteed content; clearing it makes sure no event is dispatched
    // twice.
    _queue.clear();
    for (const auto& e : queue) Dispatch(engine, e);
    // Each flag stays up for one input phase. The swap comes after the dispatch, so a back press
    // injected by a pointer handler counts in this same phase.
    _backPressed = std::exchange(_backQueued, false);
    _focusLost = std::exchange(_focusLostQueued, false);

    Vec2 external = ExternalDirection();
    // Zero is passed on too, otherwise a joystick would keep its last direction after the keys are
    // let go.
    for (Joystick* j : engine.scene().LiveComponents<Joystick>()) j->SetExternalDirection(external);
}

void InputSystem::Dispatch(Engine& engine, const PointerInputEvent& e) {
    _pointerPosition = e.position;
    Scene& scene = engine.scene();
    PointerEventData data{e.id, e.position, e.position};
    switch (e.phase) {
        case PointerPhase::Down: {
            if (_pressed.count(e.id)) return;  // a second down without an up: keep the first
            GameObject* target = nullptr;
            if (Graphic* hit = RaycastUI(scene, e.position))
                target = FindPointerTarget(hit->gameObject());
            // A press on empty space is recorded without a target, so AnyPointerDown sees it and
            // dragging onto an object later doesn't start a press there.
            _pressed[e.id] = {Ref<GameObject>(target), e.position};
            if (target)
                for (PointerHandler* h : PointerHandlersOn(*target)) h->OnPointerDown(data);
            break;
        }
        case PointerPhase::Move: {
            auto it = _pressed.find(e.id);
            if (it == _pressed.end()) return;
            data.pressPosition = it->second.pressPosition;
            if (GameObject* target = it->second.target.Get())
                for (PointerHandler* h : PointerHandlersOn(*target)) h->OnDrag(data);
            break;
        }
        case PointerPhase::Up: {
            auto it = _pressed.find(e.id);
            if (it == _pressed.end()) return;
            Press press = it->second;
            // The entry goes before the handlers run, so they no longer see this pointer as
            // pressed; the copy above outlives it.
            _pressed.erase(it);
            data.pressPosition = press.pressPosition;
            GameObject* target = press.target.Get();
            if (!target) return;
            // The handlers of the object now (a pointer-event component may have been replaced).
            for (PointerHandler* h : PointerHandlersOn(*target)) h->OnPointerUp(data);
            GameObject* over = nullptr;
            if (Graphic* hit = RaycastUI(scene, e.position))
                over = FindPointerTarget(hit->gameObject());
            // A click needs the release over the object that was pressed. The raycast and the
            // active check follow OnPointerUp, which may have hidden or covered the target.
            if (over == target && target->activeInHierarchy())
                for (PointerHandler* h : PointerHandlersOn(*target)) h->OnPointerClick(data);
            break;
        }
    }
}

}  // namespace tether
