// Inside the navigation system: the Detour mesh, its tile cache and crowd, the registered
// agents and obstacles, and the steps that keep them in agreement with the scene.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Project.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/detail/NavTileBuilder.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace tether {

class Collider;
class DebugDraw;
class NavMeshAgent;

/// Gives every polygon the walk flag, so the default query filter takes it.
struct WalkFlags : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override;
    /// Tiles built so far.
    std::uint64_t builds = 0;
};

/// What an obstacle has carved: the tile cache's shape in world units.
struct CarvedShape {
    bool valid = false;
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    Vec3 center{0.0f};       // box centre; cylinder: centre of the bottom
    Vec3 halfExtents{0.0f};  // of the upright box along the axes
    float radius = 0.0f, height = 0.0f;
    bool operator==(const CarvedShape&) const = default;
};

struct NavWorld {
    static constexpr int kMaxTiles = 1024;
    /// Obstacles carving at once. The tile cache walks its whole table at every tile build,
    /// so it is sized for levels (a few dozen crates, gates and wall pieces), not far beyond.
    static constexpr int kMaxObstacles = 256;
    static constexpr int kMaxAgents = 256;
    static constexpr int kMaxPathPolygons = 512;
    /// Tiles rebuilt for obstacles in one crowd step; the rest wait for the next steps.
    static constexpr int kTileBuildsPerStep = 1;
    /// Enough tile builds for any obstacle change to be carved whole.
    static constexpr int kEveryBuild = 4 * kMaxTiles;

    explicit NavWorld(Engine& engine);
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // Keeping the mesh up to date
    /// Brings the mesh up to date with the geometry and the obstacles, building at most
    /// `tileBuilds` of the tiles obstacles changed: every one by default, as a query needs it;
    /// the crowd's step builds kTileBuildsPerStep, so a wall breaking is carved over a few
    /// steps, not in one.
    void Update(int tileBuilds = kEveryBuild);
    void RebuildGeometry();
    void SyncObstacles();
    /// Runs the tile cache until every obstacle request and tile build is done.
    void FlushCache();
    /// Runs the tile cache for at most `builds` tile builds.
    void RunCache(int builds);
    CarvedShape CarveOf(const NavMeshObstacle& o) const;
    bool AddToCache(const CarvedShape& shape, dtObstacleRef& ref);
    void RemoveFromCache(dtObstacleRef ref);
    void OnColliderChanged(const Collider& c);

    // Queries
    /// The nearest polygon within `horizontal` metres (and the agent height up and down).
    bool Nearest(const Vec3& point, float horizontal, dtPolyRef& ref, Vec3& nearest) const;
    bool PathFrom(dtPolyRef startRef, const Vec3& start, const Vec3& to, NavMeshPath& path);
    float PlacementRange() const;

    // Agents
    void StepCrowd(float dt);
    bool Place(NavMeshAgent& a);
    void Unplace(NavMeshAgent& a);
    /// Puts a placed agent at `base` (object space), keeping where it was heading.
    void Warp(NavMeshAgent& a, const Vec3& base);
    dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) const;
    void ParamsChanged(NavMeshAgent& a);
    void WarnOffMesh(NavMeshAgent& a, const char* why);
    /// Mesh surface and object base differ by the cell height the floor is raised by.
    Vec3 ToSurface(const Vec3& base) const { return base + Vec3(0.0f, grid.ch, 0.0f); }
    Vec3 ToBase(const Vec3& surface) const { return surface - Vec3(0.0f, grid.ch, 0.0f); }

    void Draw(DebugDraw& draw) const;

    Engine* engine;
    NavigationSettings settings;
    nav_detail::TileGrid grid;
    nav_detail::PlainCompressor compressor;
    dtTileCacheAlloc alloc;
    WalkFlags walkFlags;
    dtNavMesh* mesh = nullptr;
    dtTileCache* cache = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    bool ready = false;

    bool geometryDirty = true;
    bool obstaclesDirty = false;
    /// The tile cache holds obstacle requests or tile builds not yet run.
    bool cachePending = false;
    std::map<std::pair<int, int>, std::uint64_t> tileHashes;
    std::uint64_t version = 1;  // changes whenever polygons may have changed
    bool warnedCapacity = false;

    struct ObstacleRecord {
        NavMeshObstacle* obstacle;
        dtObstacleRef ref = 0;
        CarvedShape carved;
        bool warnedFull = false;  // told once that the table was full when it wanted to carve
    };
    std::vector<NavMeshAgent*> agents;      // in the order they joined
    std::vector<ObstacleRecord> obstacles;  // likewise
    std::vector<dtObstacleRef> pendingRemovals;

    std::uint64_t stepIndex = 0;
    std::uint64_t crowdStepped = ~std::uint64_t{0};
};

}  // namespace tether
