// The navigation system's face to the engine: installation, the physics world's geometry
// notices, queries, the fixed step count and the debug drawing.
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/detail/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace tether {

NavMesh::NavMesh(Engine& engine) : _world(std::make_unique<NavWorld>(engine)) {}

// The physics world goes first (it was installed first), taking the subscription with it.
NavMesh::~NavMesh() = default;

NavMesh& NavMesh::Install(Engine& engine) {
    if (NavMesh* existing = Of(engine)) return *existing;
    PhysicsWorld& physics = PhysicsWorld::Install(engine);
    NavMesh& nav = engine.AddSystem(std::make_unique<NavMesh>(engine));
    NavWorld* world = nav._world.get();
    // A system, not a scene object: the subscription has no owner and ends with the physics
    // world, which goes before the navigation mesh.
    physics.OnColliderChanged.Subscribe([world](const Collider& c) { world->OnColliderChanged(c); });
    return nav;
}

NavMesh* NavMesh::Of(Engine& engine) {
    return engine.GetSystem<NavMesh>();
}

void NavMesh::Update() {
    _world->Update();
}

void NavMesh::MarkGeometryChanged() {
    _world->geometryDirty = true;
}

bool NavMesh::SamplePosition(const Vec3& point, float horizontalRange, Vec3& onMesh) {
    _world->Update();
    dtPolyRef ref;
    Vec3 nearest;
    if (!_world->Nearest(_world->ToSurface(point), horizontalRange, ref, nearest)) return false;
    onMesh = _world->ToBase(nearest);
    return true;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) {
    _world->Update();
    dtPolyRef start;
    Vec3 nearest;
    if (!_world->Nearest(_world->ToSurface(from), _world->PlacementRange(), start, nearest)) {
        path.ClearCorners();
        return false;
    }
    return _world->PathFrom(start, nearest, _world->ToSurface(to), path);
}

int NavMesh::TileCount() const {
    int n = 0;
    const dtNavMesh* m = _world->mesh;
    if (!_world->ready) return 0;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        if (t && t->header && t->header->polyCount > 0) ++n;
    }
    return n;
}

int NavMesh::PolygonCount() const {
    int n = 0;
    const dtNavMesh* m = _world->mesh;
    if (!_world->ready) return 0;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        if (t && t->header) n += t->header->polyCount;
    }
    return n;
}

std::uint64_t NavMesh::TileBuilds() const {
    return _world->walkFlags.builds;
}

const NavigationSettings& NavMesh::settings() const {
    return _world->settings;
}

void NavMesh::FixedStep(Engine&) {
    // Agents step the crowd from their FixedUpdate, once per fixed step; this marks the step.
    ++_world->stepIndex;
}

void NavMesh::Render(Engine& engine) {
    if (!engine.debugDraw().enabled()) return;
    _world->Update();
    _world->Draw(engine.debugDraw());
}

void NavMesh::AddAgent(NavMeshAgent& agent) {
    if (std::find(_world->agents.begin(), _world->agents.end(), &agent) == _world->agents.end())
        _world->agents.push_back(&agent);
}

void NavMesh::RemoveAgent(NavMeshAgent& agent) {
    _world->Unplace(agent);
    std::erase(_world->agents, &agent);
}

void NavMesh::AddObstacle(NavMeshObstacle& obstacle) {
    for (auto& r : _world->obstacles)
        if (r.obstacle == &obstacle) return;
    _world->obstacles.push_back({&obstacle});
}

void NavMesh::RemoveObstacle(NavMeshObstacle& obstacle) {
    auto& list = _world->obstacles;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->obstacle != &obstacle) continue;
        if (it->ref) _world->pendingRemovals.push_back(it->ref);
        obstacle._carving = false;
        list.erase(it);
        return;
    }
}

}  // namespace tether
