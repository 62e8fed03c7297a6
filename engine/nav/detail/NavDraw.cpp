// The debug layer's view of navigation: polygon edges of the mesh (borders stronger than the
// seams between polygons), carved obstacles, and each agent with the corners it heads for.
#include "engine/core/DebugDraw.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/detail/NavWorld.h"

namespace tether {

namespace {
const Color kBorder{0.1f, 0.55f, 1.0f, 1.0f};
const Color kSeam{0.45f, 0.75f, 1.0f, 0.45f};
const Color kCarved{1.0f, 0.35f, 0.2f, 1.0f};
const Color kAgent{0.2f, 1.0f, 0.45f, 1.0f};
const Color kRoute{1.0f, 1.0f, 0.3f, 1.0f};
// Lines float this high (m) over the floor so the ground does not hide them.
constexpr float kLift = 0.04f;

Vec3 At(const float* v, float lift) {
    return {v[0], v[1] + lift, v[2]};
}
}  // namespace

void NavWorld::Draw(DebugDraw& draw) const {
    if (!ready) return;
    // Mesh vertices are taken to lie one grid.ch above the floor, which is subtracted here: with
    // ch at 0.1, lift is -0.06 and the lines still end up 0.04 over the floor.
    const float lift = kLift - grid.ch;
    const dtNavMesh& m = *mesh;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* tile = m.getTile(i);
        if (!tile || !tile->header) continue;
        for (int j = 0; j < tile->header->polyCount; ++j) {
            const dtPoly& poly = tile->polys[j];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            for (int k = 0; k < poly.vertCount; ++k) {
                // Zero marks an edge with no neighbour; otherwise it is the neighbour's index plus
                // one, or a value flagged DT_EXT_LINK for an edge on the tile's side.
                const unsigned short nei = poly.neis[k];
                // Inner seams once, from the polygon with the lower index.
                const bool border = nei == 0;
                // If polygons 2 and 5 share an edge, 2 sees nei 6 and draws it, while 5 sees nei 3
                // and skips it. Flagged edges hold no polygon index, so they are exempt from the
                // comparison.
                if (!border && !(nei & DT_EXT_LINK) && nei - 1 < j) continue;
                const float* a = &tile->verts[poly.verts[k] * 3];
                const float* b = &tile->verts[poly.verts[(k + 1) % poly.vertCount] * 3];
                draw.DrawLine(At(a, lift), At(b, lift), border ? kBorder : kSeam);
            }
        }
    }
    for (const ObstacleRecord& r : obstacles) {
        // The record shows the shape as last carved, which can lag behind a moving obstacle.
        if (!r.carved.valid) continue;
        const float y =
            r.carved.shape == NavMeshObstacleShape::Box
                ? r.carved.center.y - r.carved.halfExtents.y + settings.agentHeight + kLift
                : r.carved.center.y + settings.agentHeight + kLift;
        if (r.carved.shape == NavMeshObstacleShape::Box) {
            const Vec3 h = r.carved.halfExtents;
            Vec3 p[4];
            // Neighbouring entries differ in one sign only, so joining each corner to the next
            // gives the four sides and no diagonal.
            const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k)
                p[k] = Vec3(r.carved.center.x + sx[k] * h.x, y, r.carved.center.z + sz[k] * h.z);
            for (int k = 0; k < 4; ++k) draw.DrawLine(p[k], p[(k + 1) % 4], kCarved);
        } else {
            draw.DrawWireSphere(Vec3(r.carved.center.x, y, r.carved.center.z), r.carved.radius,
                                kCarved);
        }
    }
    for (const NavMeshAgent* a : agents) {
        if (a->_crowdIndex < 0) continue;
        const dtCrowdAgent* ag = crowd->getAgent(a->_crowdIndex);
        Vec3 from = At(ag->npos, lift);
        draw.DrawWireSphere(from, ag->params.radius, kAgent);
        // An agent without a path still gets its sphere.
        if (!a->_hasPath) continue;
        // from moves along with each corner, chaining the lines. The crowd keeps just the next few
        // corners, so the last line runs straight to the target.
        for (int k = 0; k < ag->ncorners; ++k) {
            const Vec3 to = At(&ag->cornerVerts[3 * k], lift);
            draw.DrawLine(from, to, kRoute);
            draw.DrawLine(to, to + Vec3(0.0f, 0.4f, 0.0f), kRoute);
            from = to;
        }
        // ToBase has already brought this point down to the floor, so the full kLift is added
        // instead of lift.
        const Vec3 end = ToBase(Vec3(ag->targetPos[0], ag->targetPos[1], ag->targetPos[2]));
        draw.DrawLine(from, end + Vec3(0.0f, kLift, 0.0f), kRoute);
    }
}

}  // namespace tether
