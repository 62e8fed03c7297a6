// Line of sight: a ray from the detector to the player that first meets something tagged
// like the player. No range and no field of view; it runs from the level's start on.
#include "game/gameplay/creatures/PlayerDetector.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/player/Player.h"

namespace tether::game {

TETHER_COMPONENT(PlayerDetector, Component) {
    TETHER_FIELD(_obstaclesAndPlayerMask);
    TETHER_FIELD(_onDetected);
}

void PlayerDetector::Start() {
    _target = scene().FindObjectOfType<Player>();
}

void PlayerDetector::Update() {
    if (_isDetected) return;
    Player* player = _target.Get();
    if (!player) return;
    const Vec3 origin = transform().position();
    const Vec3 goal = player->transform().position();
    const float distance = glm::length(goal - origin);
    const Vec3 direction = math::Normalized(goal - origin);
    RaycastHit hit;
    if (!Physics::Raycast(engine(), origin, direction, hit, distance, _obstaclesAndPlayerMask))
        return;
    // Something else in the way blocks the sight for this frame.
    GameObject* seen = hit.gameObject();
    if (!seen || !seen->CompareTag(player->gameObject().tag())) return;

    _isDetected = true;
    _onDetected.Invoke();
    if (OnPlayerDetected.Count() > 0) {
        const TransformEventArgs args(&player->transform());
        OnPlayerDetected.Raise(*this, &args);
    }
    SetEnabled(false);
}

}  // namespace tether::game
