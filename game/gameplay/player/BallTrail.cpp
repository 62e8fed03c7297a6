// The beads are children of the trail's object, so they leave with the level; their world
// positions are written every frame from the ball's recorded path.
#include "game/gameplay/player/BallTrail.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace tether::game {

// Keeps a queue of the ball's recent positions, newest first, and lays a row of sphere objects
// along it. Start makes the spheres once, hidden; LateUpdate then records, trims, shows and
// scales. The queue fills only during a flight faster than _minSpeed and is emptied otherwise, so
// a new flight never joins up with the last one.
TETHER_COMPONENT(BallTrail, Component) {
    TETHER_FIELD(_flyManager);
    TETHER_FIELD(_beads);
    TETHER_FIELD(_framesApart);
    TETHER_FIELD(_size);
    TETHER_FIELD(_color);
    TETHER_FIELD(_minSpeed);
    TETHER_FIELD(_fullSpeed);
}

void BallTrail::Start() {
    _body = gameObject().GetComponentInParent<Rigidbody>();
    const int count = std::clamp(_beads, 0, 32);
    for (int i = 0; i < count; ++i) {
        GameObject& bead = scene().CreateObject("Bead", &transform());
        auto& mesh = bead.AddComponent<MeshRenderer>();
        mesh.SetMesh(MeshKind::Sphere);
        mesh.SetColor(_color);
        mesh.SetCastShadows(false);
        bead.SetActive(false);
        _beadObjects.emplace_back(&bead);
    }
}

int BallTrail::VisibleBeads() const {
    int n = 0;
    for (const auto& ref : _beadObjects)
        if (const GameObject* go = ref.Get(); go && go->activeSelf()) ++n;
    return n;
}

void BallTrail::LateUpdate() {
    const BallFlyManager* fly = _flyManager.Get();
    const Rigidbody* body = _body.Get();
    const float speed = body ? glm::length(body->velocity()) : 0.0f;
    const bool on = fly && fly->IsFlying() && speed > _minSpeed;
    // At least 1: zero would put each bead on the newest position, and a negative number would
    // become a huge unsigned one.
    const std::size_t apart = static_cast<std::size_t>(std::max(1, _framesApart));
    if (on) {
        _history.push_front(transform().position());
        while (_history.size() > _beadObjects.size() * apart + 1) _history.pop_back();
    } else {
        _history.clear();
    }
    // The floor avoids dividing by zero when both speeds are equal. With 3 and 12, a speed of 7.5
    // gives a strength of 0.5, which scales the beads by 0.7.
    const float span = std::max(_fullSpeed - _minSpeed, 0.001f);
    const float strength = std::clamp((speed - _minSpeed) / span, 0.0f, 1.0f);
    for (std::size_t i = 0; i < _beadObjects.size(); ++i) {
        GameObject* bead = _beadObjects[i].Get();
        if (!bead) continue;
        // With 6 beads 2 frames apart, the last bead reads index 12, the end of the 13 positions
        // kept. A bead stays hidden until the queue reaches its index.
        const std::size_t at = (i + 1) * apart;
        const bool shown = on && at < _history.size();
        if (bead->activeSelf() != shown) bead->SetActive(shown);
        if (!shown) continue;
        const float along = static_cast<float>(i) / static_cast<float>(_beadObjects.size());
        const float d = _size * (1.0f - along * 0.67f) * (0.4f + 0.6f * strength);
        bead->transform().SetPosition(_history[at]);
        bead->transform().SetLocalScale(Vec3(d));
    }
}

}  // namespace tether::game
