// The navigation system's insides: tiles rebuilt where the level geometry changed, obstacles
// carved through the tile cache, queries, and the crowd step that moves the agents.
#include "engine/nav/detail/NavWorld.h"

#include "engine/core/ByteHash.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/detail/NavGeometry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <DetourPathQueue.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace tether {

using nav_detail::BuildTileLayers;
using nav_detail::LayerBlob;

namespace {
// Every polygon gets this one bit. Detour's filter lets a polygon through only if its flags share
// a bit with the include mask, so a polygon with flags of zero would be closed to every search.
constexpr unsigned short kWalkFlag = 1;
// An agent closer than this (m) to the end of its path has arrived.
constexpr float kArrived = 0.05f;
// An obstacle that moved less than this (m, or radians of turn) keeps its carving.
constexpr float kCarveMoveThreshold = 0.05f;
// An object farther than this (m) from where its agent left it has been moved by something else.
constexpr float kTeleportThreshold = 1e-3f;

void Copy(float* out, const Vec3& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vec3 ToVec(const float* v) {
    return {v[0], v[1], v[2]};
}
// Height is left out on purpose: a point on the mesh and the point asked for may differ in y by
// the slope or by the coarseness of the surface, and that must not count as distance.
float Horizontal(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Fingerprint of all that shapes one tile. Corners are mixed in by position, not by index, so a
// collider added elsewhere that shifts the vertex numbers leaves the value alone. Order does
// count, which is why the geometry has to be gathered in a stable order: a mere reshuffle would
// rebuild tiles for nothing.
std::uint64_t HashTile(const nav_detail::NavTriangles& g, const std::vector<int>& tris,
                       const std::vector<int>& prints) {
    ByteHash h;
    for (int t : tris) {
        for (int k = 0; k < 3; ++k)
            h.Mix(&g.vertices[3 * static_cast<std::size_t>(g.indices[3 * t + k])],
                  3 * sizeof(float));
        h.Mix(&g.areas[static_cast<std::size_t>(t)], 1);
    }
    for (int i : prints) {
        const auto& f = g.footprints[static_cast<std::size_t>(i)];
        h.Mix(f.vertices.data(), f.vertices.size() * sizeof(float));
        h.Mix(&f.floorMin, sizeof f.floorMin);
        h.Mix(&f.floorMax, sizeof f.floorMax);
    }
    return h.value();
}
}  // namespace

void WalkFlags::process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                        unsigned short* polyFlags) {
    ++builds;
    for (int i = 0; i < params->polyCount; ++i) {
        // Zero is ordinary ground from here on. It does not clash with the tile cache's use of
        // zero for blocked cells, because those never become polygons.
        if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
        polyFlags[i] = kWalkFlag;
    }
}

// Sets up the four Detour objects. `ready` is set last, so an early return leaves the system
// unready, and the methods that use the mesh check that flag first.
NavWorld::NavWorld(Engine& e)
    : engine(&e), settings(e.project().navigation), grid(settings), alloc() {
    mesh = dtAllocNavMesh();
    cache = dtAllocTileCache();
    query = dtAllocNavMeshQuery();
    crowd = dtAllocCrowd();
    if (!mesh || !cache || !query || !crowd) return;

    // The origin stays at zero here and in the cache parameters below. The tile numbers in
    // RebuildGeometry rely on it: they are plain floor(position / tileWorld).
    dtNavMeshParams mp{};
    mp.tileWidth = mp.tileHeight = grid.tileWorld;
    mp.maxTiles = kMaxTiles;
    // 4096 polygons per tile take 12 bits of a polygon reference. With Detour's 32-bit references,
    // which need at least 10 bits for the salt, 10 are left for the tile, so raising this number
    // lowers how many tiles `init` accepts.
    mp.maxPolys = 1 << 12;
    dtTileCacheParams tp{};
    tp.cs = grid.cs;
    tp.ch = grid.ch;
    tp.width = tp.height = grid.tileSize;
    // These three are in metres, unlike the whole-cell values of the same names in the grid.
    tp.walkableHeight = settings.agentHeight;
    tp.walkableRadius = settings.agentRadius;
    tp.walkableClimb = settings.agentClimb;
    tp.maxSimplificationError = 1.3f;
    tp.maxTiles = kMaxTiles;
    tp.maxObstacles = kMaxObstacles;
    if (dtStatusFailed(mesh->init(&mp)) ||
        dtStatusFailed(cache->init(&tp, &alloc, &compressor, &walkFlags)) ||
        dtStatusFailed(query->init(mesh, 4096)) ||
        !crowd->init(kMaxAgents, std::max(1.0f, 2.0f * settings.agentRadius), mesh)) {
        Log::Error("navigation: the mesh could not be set up; agents will stand still");
        return;
    }
    ready = true;
}

// Agents and obstacles may outlive the system, so they are told first that they have no place and
// no carving. The crowd and the query point into the mesh and go before it. The free functions
// accept null, which the constructor's early return depends on.
NavWorld::~NavWorld() {
    for (NavMeshAgent* a : agents) a->_crowdIndex = -1;
    for (auto& r : obstacles) r.obstacle->_carving = false;
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeTileCache(cache);
    dtFreeNavMesh(mesh);
}

// Keeping the mesh up to date

void NavWorld::Update(int tileBuilds) {
    if (!ready) return;
    if (geometryDirty) RebuildGeometry();
    SyncObstacles();
    if (cachePending) RunCache(tileBuilds);
}

// Only raises a flag, so a burst of changes costs one rebuild at the next Update.
void NavWorld::OnColliderChanged(const Collider& c) {
    if (geometryDirty || c.isTrigger() || c.attachedRigidbody()) return;
    const int layer = c.gameObject().layer();
    if (settings.walkableLayers.Contains(layer) || settings.obstacleLayers.Contains(layer))
        geometryDirty = true;
}

void NavWorld::RebuildGeometry() {
    geometryDirty = false;
    // Builds still waiting name tiles that may be replaced here.
    if (cachePending) FlushCache();
    const nav_detail::NavTriangles geo = nav_detail::GatherGeometry(engine->scene(), settings);

    // Which triangles reach which tile (with its border).
    const float reach = grid.border * grid.cs;
    std::map<std::pair<int, int>, std::vector<int>> tileTris, tilePrints;
    std::set<std::pair<int, int>> walkableTiles;
    // Calls `visit` for each tile that the bounds (min x, min z, max x, max z) reach once widened
    // by the border. With tiles of 10 m and a border of 1 m, a triangle from x = 8 to 9.5 spans
    // floor(0.7) = 0 to floor(1.05) = 1, so tile 1 gets it too. Floor, not truncation, keeps -0.5
    // m in tile -1.
    auto spread = [&](const float* b, auto&& visit) {
        const int x0 = static_cast<int>(std::floor((b[0] - reach) / grid.tileWorld));
        const int x1 = static_cast<int>(std::floor((b[2] + reach) / grid.tileWorld));
        const int z0 = static_cast<int>(std::floor((b[1] - reach) / grid.tileWorld));
        const int z1 = static_cast<int>(std::floor((b[3] + reach) / grid.tileWorld));
        // Bounds that cover more tiles than the mesh can hold reach no tile, which also keeps the
        // loops below short.
        if (static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxTiles) return;
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) visit(std::pair<int, int>{x, z});
    };
    for (std::size_t t = 0; t < geo.TriangleCount(); ++t)
        spread(&geo.bounds[4 * t], [&](std::pair<int, int> key) {
            tileTris[key].push_back(static_cast<int>(t));
            if (geo.areas[t] != RC_NULL_AREA) walkableTiles.insert(key);
        });
    // Must follow the triangle loop, which fills `walkableTiles`: an outline matters only where
    // there is floor to block.
    for (std::size_t i = 0; i < geo.footprints.size(); ++i)
        spread(geo.footprints[i].bounds, [&](std::pair<int, int> key) {
            if (walkableTiles.count(key)) tilePrints[key].push_back(static_cast<int>(i));
        });
    std::map<std::pair<int, int>, std::uint64_t> hashes;
    for (auto& [key, tris] : tileTris) {
        if (!walkableTiles.count(key)) continue;
        // Each layer of floor takes a slot of its own, so a quarter of the slots leaves room for
        // four layers per grid place on average. The map is sorted by x, then z, so the tiles with
        // the lowest x are the ones kept.
        if (static_cast<int>(hashes.size()) >= kMaxTiles / 4) {
            if (!warnedCapacity)
                Log::Error("navigation: the level needs more than ", kMaxTiles / 4,
                           " tiles; the rest has no mesh");
            warnedCapacity = true;
            break;
        }
        hashes[key] = HashTile(geo, tris, tilePrints[key]);
    }

    // Collects tiles that are new or different, then those that no longer exist. No key comes up
    // twice, since the second loop takes only keys absent from `hashes`.
    std::vector<std::pair<int, int>> changed;
    for (auto& [key, h] : hashes) {
        auto it = tileHashes.find(key);
        if (it == tileHashes.end() || it->second != h) changed.push_back(key);
    }
    for (auto& [key, h] : tileHashes)
        if (!hashes.count(key)) changed.push_back(key);
    // Leaving here keeps `version` and all carvings as they were, so paths already planned stay
    // current.
    if (changed.empty()) return;

    // Obstacles carved into the tiles that change are taken out and carved again afterwards,
    // since the tiles they knew are gone.
    std::set<std::pair<int, int>> changedSet(changed.begin(), changed.end());
    for (ObstacleRecord& r : obstacles) {
        if (!r.ref) continue;
        const dtTileCacheObstacle* ob = cache->getObstacleByRef(r.ref);
        if (!ob) continue;
        float bmin[3], bmax[3];
        cache->getObstacleBounds(ob, bmin, bmax);
        bool touches = false;
        for (int x = static_cast<int>(std::floor(bmin[0] / grid.tileWorld));
             x <= static_cast<int>(std::floor(bmax[0] / grid.tileWorld)) && !touches; ++x)
            for (int z = static_cast<int>(std::floor(bmin[2] / grid.tileWorld));
                 z <= static_cast<int>(std::floor(bmax[2] / grid.tileWorld)); ++z)
                if (changedSet.count({x, z})) touches = true;
        if (!touches) continue;
        RemoveFromCache(r.ref);
        // With the reference cleared, SyncObstacles sees an obstacle that wants carving and has
        // none, and adds it afresh.
        r.ref = 0;
        r.carved = {};
        r.obstacle->_carving = false;
    }

    std::vector<LayerBlob> blobs;
    for (const auto& key : changed) {
        // Out with the old layers, compressed and built.
        dtCompressedTileRef refs[32];
        const int n = cache->getTilesAt(key.first, key.second, refs, 32);
        for (int i = 0; i < n; ++i) {
            // The built tile is found through the layer number in the compressed tile's header, so
            // it has to go before the compressed tile does.
            const dtCompressedTile* ct = cache->getTileByRef(refs[i]);
            if (ct && ct->header)
                mesh->removeTile(mesh->getTileRefAt(key.first, key.second, ct->header->tlayer),
                                 nullptr, nullptr);
            cache->removeTile(refs[i], nullptr, nullptr);
        }
        // Forgotten before the build: a tile that fails has no hash on record, counts as changed
        // at the next rebuild and is tried again.
        tileHashes.erase(key);
        auto h = hashes.find(key);
        if (h == hashes.end()) continue;
        blobs.clear();
        if (!BuildTileLayers(geo, tileTris[key], tilePrints[key], key.first, key.second, grid,
                             compressor, blobs)) {
            for (auto& b : blobs) dtFree(b.data);
            Log::Warning("navigation: tile ", key.first, ",", key.second,
                         " could not be built; it has no mesh");
            continue;
        }
        bool added = true;
        // Once `addTile` succeeds, the cache owns the data and frees it. After the first failure
        // the remaining layers are not offered any more, and each is freed here.
        for (auto& b : blobs) {
            if (!added || dtStatusFailed(cache->addTile(b.data, b.size, DT_COMPRESSEDTILE_FREE_DATA,
                                                        nullptr))) {
                dtFree(b.data);
                added = false;
            }
        }
        cache->buildNavMeshTilesAt(key.first, key.second, mesh);
        tileHashes[key] = h->second;
    }
    ++version;
    obstaclesDirty = true;  // the obstacles taken out are carved again by SyncObstacles
}

CarvedShape NavWorld::CarveOf(const NavMeshObstacle& o) const {
    CarvedShape s;
    const NavMeshObstacle::Volume v = o.WorldVolume();
    // The obstacle blocks the floor under it where it comes lower than a walker's height
    // above the floor and rises higher than a step: so a gate sunk into the ground or a beam
    // high overhead leaves the way open.
    const float halfHeight =
        v.shape == NavMeshObstacleShape::Box ? v.halfExtents.y : v.height * 0.5f;
    // `lo` and `hi` bound the floor heights that are blocked. For a walker 1.8 m high with a step
    // of 0.4 m, a crate from 0 to 1 m blocks floors from -1.8 to 0.6, so the ground at 0 is
    // closed. A beam from 3 to 3.4 m blocks 1.2 to 3.0, and a 0.3 m sill blocks up to -0.1: both
    // leave the ground open.
    const float lo = v.center.y - halfHeight - settings.agentHeight;
    const float hi = v.center.y + halfHeight - settings.agentClimb;
    // Written as a negation so that NaN fails as well; nothing valid is then carved.
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return s;
    s.valid = true;
    s.shape = v.shape;
    // Walkers keep their radius away from it, as they do from walls. A box carves the
    // upright box around it: exact for boxes along the axes or turned a quarter, generous
    // for others.
    if (v.shape == NavMeshObstacleShape::Box) {
        const float a = glm::radians(v.yawDegrees);
        const float c = std::abs(std::cos(a)), sn = std::abs(std::sin(a));
        // Within about 1.1 degrees of an axis (sine below 0.02) the box counts as aligned and its
        // sides are used as they are, swapped after a quarter turn. Otherwise the sides are
        // projected: half sizes 2 and 0.5 at 30 degrees give ex = 0.866 * 2 + 0.5 * 0.5 = 1.98 and
        // ez = 0.5 * 2 + 0.866 * 0.5 = 1.43.
        const bool square = std::min(c, sn) < 0.02f;
        const float ex = square ? (c > sn ? v.halfExtents.x : v.halfExtents.z)
                                : c * v.halfExtents.x + sn * v.halfExtents.z;
        const float ez = square ? (c > sn ? v.halfExtents.z : v.halfExtents.x)
                                : sn * v.halfExtents.x + c * v.halfExtents.z;
        s.center = Vec3(v.center.x, (lo + hi) * 0.5f, v.center.z);
        s.halfExtents =
            Vec3(ex + settings.agentRadius, (hi - lo) * 0.5f, ez + settings.agentRadius);
    } else {
        // Detour places a cylinder by the centre of its base, so y is `lo` here, while the box
        // above is stored by its middle.
        s.center = Vec3(v.center.x, lo, v.center.z);
        s.radius = v.radius + settings.agentRadius;
        s.height = hi - lo;
    }
    return s;
}

// Only a full request queue is worth a second try, as flushing empties it. Any other failure, such
// as no free obstacle slot, is reported at once.
bool NavWorld::AddToCache(const CarvedShape& s, dtObstacleRef& ref) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        dtStatus status;
        if (s.shape == NavMeshObstacleShape::Box) {
            float lo[3], hi[3];
            Copy(lo, s.center - s.halfExtents);
            Copy(hi, s.center + s.halfExtents);
            status = cache->addBoxObstacle(lo, hi, &ref);
        } else {
            float p[3];
            Copy(p, s.center);
            status = cache->addObstacle(p, s.radius, s.height, &ref);
        }
        if (dtStatusSucceed(status)) return true;
        if (!dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) return false;
        FlushCache();  // the request queue was full
    }
    return false;
}

void NavWorld::RemoveFromCache(dtObstacleRef ref) {
    if (dtStatusDetail(cache->removeObstacle(ref), DT_BUFFER_TOO_SMALL)) {
        FlushCache();
        cache->removeObstacle(ref);
    }
    // Removal is only a request. The flag makes the next SyncObstacles mark the cache pending,
    // even when the call came from somewhere else.
    obstaclesDirty = true;
}

void NavWorld::SyncObstacles() {
    bool requested = false;
    for (dtObstacleRef ref : pendingRemovals) {
        RemoveFromCache(ref);
        requested = true;
    }
    pendingRemovals.clear();
    for (ObstacleRecord& r : obstacles) {
        const CarvedShape want = CarveOf(*r.obstacle);
        // The comparison is with the shape last carved, not the one last seen, so slow drift adds
        // up: at 0.02 m per update the first two are ignored and the third, at 0.06 m, carves
        // anew.
        if (r.ref && want.valid && r.carved.valid && r.carved.shape == want.shape) {
            const bool moved =
                glm::length(want.center - r.carved.center) > kCarveMoveThreshold ||
                glm::length(want.halfExtents - r.carved.halfExtents) > kCarveMoveThreshold ||
                std::abs(want.radius - r.carved.radius) > kCarveMoveThreshold ||
                std::abs(want.height - r.carved.height) > kCarveMoveThreshold;
            if (!moved) continue;
        }
        if (!r.ref && !want.valid) continue;
        if (r.ref) {
            RemoveFromCache(r.ref);
            r.ref = 0;
            requested = true;
        }
        // Also reached when the obstacle has become invalid: its old carving is gone and no new
        // one follows.
        r.carved = {};
        r.obstacle->_carving = false;
        if (want.valid) {
            if (AddToCache(want, r.ref)) {
                r.carved = want;
                r.obstacle->_carving = true;
                r.warnedFull = false;
            } else {
                r.ref = 0;
                // It tries again at every update, and carves once a place frees up.
                if (!r.warnedFull)
                    Log::Warning("navigation: obstacle on ", r.obstacle->gameObject().Path(),
                                 " cannot carve (more than ", kMaxObstacles,
                                 " obstacles carve at once)");
                r.warnedFull = true;
            }
            requested = true;
        }
    }
    if (requested || obstaclesDirty) cachePending = true;
    obstaclesDirty = false;
}

// Finishes the waiting work now instead of spreading it over steps; the loop in RunCache ends as
// soon as the cache reports it is up to date.
void NavWorld::FlushCache() {
    RunCache(kEveryBuild);
}

void NavWorld::RunCache(int builds) {
    bool upToDate = false;
    // Each call takes in the requests waiting (once the builds before them are done) and
    // builds one tile; a build that fails (a tile gone meanwhile) still counts. Paths planned
    // before a build are planned again, so the version moves with every one.
    for (int n = 0; n < builds && !upToDate; ++n) {
        cache->update(0.0f, mesh, &upToDate);
        ++version;
    }
    // When the budget runs out first, the rest stays pending and the next Update carries on.
    cachePending = !upToDate;
}

// Queries

float NavWorld::PlacementRange() const {
    return std::max(0.5f, 2.0f * settings.agentRadius);
}

bool NavWorld::Nearest(const Vec3& point, float horizontal, dtPolyRef& ref, Vec3& nearest) const {
    ref = 0;
    if (!ready) return false;
    float p[3], ext[3] = {horizontal, settings.agentHeight, horizontal}, out[3];
    Copy(p, point);
    // Detour reports success with a zero reference when the search box holds no polygon, so both
    // are tested.
    if (dtStatusFailed(query->findNearestPoly(p, ext, &filter, &ref, out)) || !ref) return false;
    // Polygons are found by their bounds, which may reach over a hole: the point must be near.
    nearest = ToVec(out);
    // The box is square, so its corners reach 1.41 times as far; this cuts the search to a circle,
    // with a little slack for rounding. `nearest` counts only when the result is true.
    if (Horizontal(nearest, point) > horizontal * 1.001f + 1e-4f) {
        ref = 0;
        return false;
    }
    return true;
}

bool NavWorld::PathFrom(dtPolyRef startRef, const Vec3& start, const Vec3& to, NavMeshPath& path) {
    // Emptied first, so each early return leaves an invalid path.
    path.ClearCorners();
    path._meshVersion = version;
    dtPolyRef endRef = 0;
    Vec3 end;
    if (!startRef || !Nearest(to, PlacementRange(), endRef, end)) return false;
    dtPolyRef polys[kMaxPathPolygons];
    int count = 0;
    float s[3], e[3];
    Copy(s, start);
    Copy(e, end);
    const dtStatus status =
        query->findPath(startRef, endRef, s, e, &filter, polys, &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return false;
    // A path cut off by the polygon limit or by the search running out of nodes does not count as
    // complete. The result is then false although the path is filled, so callers who want a
    // partial one must look at its status.
    const bool complete = polys[count - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (!complete) {
        // Walk as near as the last polygon allows.
        bool over = false;
        query->closestPointOnPoly(polys[count - 1], e, e, &over);
    }
    float straight[kMaxPathPolygons * 3];
    int corners = 0;
    query->findStraightPath(s, e, polys, count, straight, nullptr, nullptr, &corners,
                            kMaxPathPolygons);
    for (int i = 0; i < corners; ++i) path._corners.push_back(ToBase(ToVec(&straight[3 * i])));
    path._polygons.assign(polys, polys + count);
    path._status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return complete;
}

// Agents

dtCrowdAgentParams NavWorld::ParamsOf(const NavMeshAgent& a) const {
    // Radius and height are kept above zero, and negative speeds become zero. The ranges grow with
    // the radius: 0.35 m gives 1.4 m for neighbours and walls and 10.5 m for shortening the path.
    dtCrowdAgentParams p{};
    p.radius = std::max(0.01f, a._radius);
    p.height = std::max(0.01f, a._height);
    p.maxAcceleration = std::max(0.0f, a._acceleration);
    p.maxSpeed = std::max(0.0f, a._speed);
    p.collisionQueryRange = p.radius * 4.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 0.5f;
    // Agents keep apart by separation and by the crowd's collision pass. Velocity-obstacle
    // avoidance is left off: it also steers away from walls, so a walker whose target stands
    // by a wall (a player backed against one) crawls up to it instead of coming on.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}

void NavWorld::ParamsChanged(NavMeshAgent& a) {
    // An agent without a place needs nothing here, since Place reads the fields afresh.
    if (a._crowdIndex < 0) return;
    const dtCrowdAgentParams p = ParamsOf(a);
    crowd->updateAgentParameters(a._crowdIndex, &p);
}

void NavWorld::WarnOffMesh(NavMeshAgent& a, const char* why) {
    // Placing is tried again at every step, so without this flag the log would fill with the same
    // line.
    if (a._warnedOffMesh) return;
    a._warnedOffMesh = true;
    Log::Warning("NavMeshAgent on ", a.gameObject().Path(), ": ", why, "; it stands still");
}

bool NavWorld::Place(NavMeshAgent& a) {
    const Vec3 base = a.transform().position() - Vec3(0.0f, a._baseOffset, 0.0f);
    dtPolyRef ref;
    Vec3 nearest;
    if (!ready) {
        WarnOffMesh(a, "there is no navigation mesh");
        return false;
    }
    if (!Nearest(ToSurface(base), PlacementRange(), ref, nearest)) {
        WarnOffMesh(a, mesh->getMaxTiles() > 0 && !tileHashes.empty()
                           ? "it is not on the navigation mesh"
                           : "the level has no navigation mesh");
        return false;
    }
    float p[3];
    Copy(p, nearest);
    const dtCrowdAgentParams params = ParamsOf(a);
    const int idx = crowd->addAgent(p, &params);
    if (idx < 0) {
        WarnOffMesh(a, "too many agents walk at once");
        return false;
    }
    a._crowdIndex = idx;
    // This is the object's own position, not the snapped point; otherwise the next step would take
    // the gap between them for a teleport.
    a._lastPosition = base;
    a._hasPath = false;
    return true;
}

void NavWorld::Unplace(NavMeshAgent& a) {
    if (a._crowdIndex >= 0) crowd->removeAgent(a._crowdIndex);
    a._crowdIndex = -1;
    a._hasPath = false;
    a._velocity = Vec3(0.0f);
}

// Moves the agent inside the crowd and keeps its index and parameters. Corridor, boundary,
// neighbours and velocities belong to the old spot and are cleared, so it does not carry its speed
// along.
void NavWorld::Warp(NavMeshAgent& a, const Vec3& base) {
    dtPolyRef ref;
    Vec3 nearest;
    if (!Nearest(ToSurface(base), PlacementRange(), ref, nearest)) {
        Unplace(a);
        WarnOffMesh(a, "it was moved off the navigation mesh");
        return;
    }
    dtCrowdAgent* ag = crowd->getEditableAgent(a._crowdIndex);
    float p[3];
    Copy(p, nearest);
    ag->corridor.reset(ref, p);
    ag->boundary.reset();
    dtVcopy(ag->npos, p);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    ag->ncorners = 0;
    ag->nneis = 0;
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    a._lastPosition = base;
    // The corridor was reset to a single polygon, so the way to the old destination has to be
    // asked for again from the new spot.
    if (a._hasPath && ag->targetState != DT_CROWDAGENT_TARGET_NONE) {
        dtPolyRef targetRef;
        Vec3 target;
        if (Nearest(ToSurface(a._destination), PlacementRange(), targetRef, target)) {
            float t[3];
            Copy(t, target);
            crowd->requestMoveTarget(a._crowdIndex, targetRef, t);
        }
    }
}

void NavWorld::StepCrowd(float dt) {
    crowdStepped = stepIndex;
    // Comes before the agents are looked at, so placing and warping search the mesh as it is now.
    Update(kTileBuildsPerStep);
    if (!ready) return;
    for (NavMeshAgent* a : agents) {
        if (a->_crowdIndex < 0) {
            Place(*a);
            continue;
        }
        const dtCrowdAgent* ag = crowd->getAgent(a->_crowdIndex);
        if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
            // The floor under it has gone (carved away or rebuilt without it).
            Unplace(*a);
            // A successful Place sets `_lastPosition`, so the check below finds no jump.
            if (!Place(*a)) continue;
        }
        const Vec3 base = a->transform().position() - Vec3(0.0f, a->_baseOffset, 0.0f);
        if (glm::length(base - a->_lastPosition) > kTeleportThreshold) Warp(*a, base);
    }
    crowd->update(dt, nullptr);
    for (NavMeshAgent* a : agents) {
        if (a->_crowdIndex < 0 || !a->_hasPath) continue;
        dtCrowdAgent* ag = crowd->getEditableAgent(a->_crowdIndex);
        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            a->_hasPath = false;
            continue;
        }
        // The crowd is still planning, so its corners do not yet lead to the target and say
        // nothing about arrival.
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        const Vec3 pos = ToVec(ag->npos);
        // The agent can have arrived only when no turn is left. Without this, one standing across
        // a thin wall from its target would stop there, though the path still leads round.
        const bool lastLeg =
            ag->ncorners == 0 || (ag->ncorners == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END));
        const Vec3 end = ag->ncorners ? ToVec(ag->cornerVerts) : ToVec(ag->targetPos);
        if (lastLeg && Horizontal(pos, end) <= std::max(a->_stoppingDistance, kArrived)) {
            crowd->resetMoveTarget(a->_crowdIndex);
            // With its velocity kept, the agent would brake by its acceleration and slide on: from
            // 3.5 m/s at 8 m/s² that is about 0.77 m.
            dtVset(ag->vel, 0, 0, 0);
            dtVset(ag->dvel, 0, 0, 0);
            a->_hasPath = false;
        }
    }
}

}  // namespace tether
