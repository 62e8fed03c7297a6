// A shot is made whole or not at all: created, given its direction and its limits in one go.
#include "game/gameplay/creatures/ProjectileLauncher.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/creatures/Projectile.h"
#include "game/gameplay/utils/SceneObjectExtensions.h"

#include <algorithm>

namespace tether::game {

// Spawns shots from a template and hands each one its direction and the box it may fly in. Launch
// does the work in one call and gives up early with null; the box comes from LevelBounds, which
// scans the scene's colliders once and serves later shots from the stored result.
TETHER_COMPONENT(ProjectileLauncher, Component) {
    TETHER_FIELD(_template);
    TETHER_FIELD(_firePoint);
    TETHER_FIELD(_containerForInstances);
    TETHER_FIELD(_levelBoundsLayers);
}

void ProjectileLauncher::Start() {
    // Taken while the level's start screen is up, so the first shot does not walk the scene.
    LevelBounds();
}

Projectile* ProjectileLauncher::Launch(Vec3 dir) {
    // A shooter on its way out fires nothing.
    if (IsDestroying() || gameObject().IsDestroying() || !gameObject().activeInHierarchy())
        return nullptr;
    SceneLoader* loader = engine().loader();
    const Transform* firePoint = _firePoint.Get();
    if (!loader || _template.empty()) return nullptr;
    const Vec3 position = firePoint ? firePoint->position() : transform().position();
    const Quat rotation = math::LookRotation(dir, math::kUp);
    // Shots go with the shooter's level unless level data names a container.
    Transform* container = _containerForInstances.Get();
    if (!container) container = SceneObjectExtensions::SpawnParentOf(gameObject());
    GameObject* shot = loader->Instantiate(_template.path, position, rotation, container);
    if (!shot) return nullptr;
    Projectile* projectile = shot->GetComponent<Projectile>();
    if (!projectile) {
        Log::Warning("ProjectileLauncher on ", gameObject().Path(), ": ", _template.path,
                     " has no Projectile on its root");
        scene().Destroy(*shot);
        return nullptr;
    }
    projectile->SetDirection(dir);
    if (const auto bounds = LevelBounds()) projectile->SetLevelBounds(*bounds);
    return projectile;
}

std::optional<Bounds> ProjectileLauncher::LevelBounds() {
    // The ground does not move: its footprint is taken once, when the launcher starts (or at
    // its first shot, should it fire before that).
    if (_boundsTaken) return _levelBounds;
    // Set before the search, so an empty result is remembered too; colliders or layers changed
    // later have no effect.
    _boundsTaken = true;
    if (_levelBoundsLayers.value == 0) return std::nullopt;
    bool any = false;
    Vec3 lo(0.0f), hi(0.0f);
    for (Collider* c : scene().FindObjectsOfType<Collider>()) {
        if (!_levelBoundsLayers.Contains(c->gameObject().layer())) continue;
        const Bounds b = c->bounds();
        // The first box replaces the zero start values; merging with them would stretch a level
        // spanning x 5 to 20 back to 0.
        lo = any ? glm::min(lo, b.min()) : b.min();
        hi = any ? glm::max(hi, b.max()) : b.max();
        any = true;
    }
    if (any) _levelBounds = Bounds::FromMinMax(lo, hi);
    return _levelBounds;
}

}  // namespace tether::game
