// Sixteen spots round the ball are tried; the nearest open one to the player wins.
#include "game/gameplay/player/ReelToBall.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <span>

namespace tether::game {

TETHER_COMPONENT(ReelToBall, Component) {
    TETHER_FIELD(_ball);
    TETHER_FIELD(_obstacleLayers);
    TETHER_FIELD(_distance);
    TETHER_FIELD(_clearance);
    TETHER_FIELD(_lowLine);
    TETHER_OP(ReelIn);
}

void ReelToBall::Awake() {
    _rb = GetComponent<Rigidbody>();
}

std::optional<Vec3> ReelToBall::Landing() const {
    const Transform* ball = _ball.Get();
    if (!ball) return std::nullopt;
    const Vec3 p = transform().position();
    const Vec3 b = ball->position();
    const Vec3 from(p.x, p.y, p.z), to(b.x, p.y, b.z);
    const Vec3 way = to - from;
    const float length = glm::length(way);
    if (length < 1e-3f) return std::nullopt;
    // The lines the body sweeps: its centre and both shoulders, level with its centre and
    // lower down, for rubble it cannot pass over.
    const Vec3 side = Vec3(-way.z, 0.0f, way.x) / length * _clearance;
    bool blocked = false;
    for (const Vec3& across : {Vec3(0.0f), side, -side})
        for (const float down : {0.0f, _lowLine})
            blocked = blocked || Physics::Raycast(engine(), from + across - Vec3(0, down, 0), way,
                                                  length, _obstacleLayers, QueryTriggers::Ignore);
    if (!blocked) return std::nullopt;

    std::optional<Vec3> best;
    float bestDistance = 1e9f;
    for (int k = 0; k < 16; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / 16.0f;
        const Vec3 dir(std::cos(a), 0.0f, std::sin(a));
        const Vec3 spot = to + dir * _distance;
        // Open ground: nothing between the ball and the spot, nothing where the body stands.
        if (Physics::Raycast(engine(), to, dir, _distance + _clearance, _obstacleLayers,
                             QueryTriggers::Ignore))
            continue;
        std::array<Ref<Collider>, 1> found;
        if (Physics::OverlapSphere(engine(), spot, _clearance, std::span(found), _obstacleLayers,
                                   QueryTriggers::Ignore) > 0)
            continue;
        const float d = glm::length(spot - from);
        if (d < bestDistance) {
            bestDistance = d;
            best = spot;
        }
    }
    return best;
}

void ReelToBall::ReelIn() {
    const std::optional<Vec3> spot = Landing();
    if (!spot) return;
    transform().SetPosition(*spot);
    if (Rigidbody* rb = _rb.Get()) rb->SetVelocity(Vec3(0.0f));
}

}  // namespace tether::game
