// The navigation system: a tiled mesh built by Recast from the static colliders of the layers
// that the project names walkable or obstacles, rebuilt tile by tile when that geometry
// changes; obstacles carve it; agents are moved over it each physics step, avoiding each
// other; under the debug layer it draws the mesh and the agents' ways.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Project.h"
#include "engine/nav/NavMeshPath.h"

#include <cstdint>
#include <memory>

namespace tether {

class NavMeshAgent;
class NavMeshObstacle;
struct NavWorld;

class NavMesh : public EngineSystem {
public:
    explicit NavMesh(Engine& engine);
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Installs the system (with the physics world it reads colliders from, when the engine
    /// has none yet) and returns it; at most one per engine. Settings come from the project.
    static NavMesh& Install(Engine& engine);
    /// The engine's navigation system, or null.
    static NavMesh* Of(Engine& engine);

    /// Brings the mesh up to date now: tiles whose static geometry changed are built again,
    /// the others are kept; obstacle changes are carved. Queries and steps do this by
    /// themselves when something changed.
    void Update();
    /// Marks the whole scene's static geometry as changed (for objects made outside a
    /// physics world, such as tests building geometry by hand).
    void MarkGeometryChanged();

    /// The nearest point of the mesh to `point`, searching `horizontalRange` metres around it
    /// and the agent height above and below; false when there is none.
    bool SamplePosition(const Vec3& point, float horizontalRange, Vec3& onMesh);
    /// A path from `from` to `to` into `path`; true only when it reaches `to`.
    bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path);

    /// Tiles holding polygons, the polygons in them, and how many tile builds the mesh has
    /// needed since the system started (each change adds the tiles it touched).
    int TileCount() const;
    int PolygonCount() const;
    std::uint64_t TileBuilds() const;
    /// The settings the mesh is built with.
    const NavigationSettings& settings() const;

    void FixedStep(Engine& engine) override;
    void Render(Engine& engine) override;

    // Used by the components themselves.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);
    NavWorld& world() { return *_world; }

private:
    std::unique_ptr<NavWorld> _world;
};

}  // namespace tether
