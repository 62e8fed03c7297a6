// Creates projectiles from a template at a fire point, each flying along the direction asked.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Project.h"
#include "engine/core/Transform.h"
#include "engine/physics/Bounds.h"

#include <optional>

namespace tether::game {

class Projectile;

class ProjectileLauncher : public Component {
public:
    /// Creates one projectile at the fire point flying along `dir`; null when none was made
    /// (a launcher being torn down, or a template that cannot be created or has no Projectile).
    Projectile* Launch(Vec3 dir);

    TETHER_BINDING(ProjectileLauncher);

    /// The template copied for each shot; its root carries the Projectile.
    TemplateRef _template;
    /// Where projectiles appear.
    Ref<Transform> _firePoint;
    /// Parent of the created projectiles; none: the scene root.
    Ref<Transform> _containerForInstances;
    /// Layers whose colliders make up the level's ground: shots end once they leave its
    /// footprint. Nothing: only the projectile's lifetime ends it.
    LayerMask _levelBoundsLayers;

protected:
    void Start() override;

private:
    std::optional<Bounds> LevelBounds();

    std::optional<Bounds> _levelBounds;
    bool _boundsTaken = false;
};

}  // namespace tether::game
