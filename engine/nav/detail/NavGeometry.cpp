// Colliders as triangles: boxes exactly, spheres and capsules as low prisms and spheres, mesh
// colliders as they are. Solid shapes are wound outward so their tops face up.
#include "engine/nav/detail/NavGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tether::nav_detail {

namespace {

// Corners sit on the true circle, so the flats run inside it: with 12 sides the middle of a side
// is at cos(15°), about 0.966 of the radius.
constexpr int kRoundSides = 12;

// Works in one of two modes fixed at construction: in outline mode the corners are just collected
// in _points and _out stays untouched, otherwise triangles are appended to _out's parallel arrays.
class Writer {
public:
    Writer(NavTriangles& out, unsigned char walkableArea, float slopeCos, bool outline)
        : _out(out), _area(walkableArea), _slopeCos(slopeCos), _outline(outline) {}

    /// Every corner written (outline mode only).
    const std::vector<Vec3>& points() const { return _points; }

    /// A triangle of a solid shape; wound so it faces away from the shape's centre.
    void Solid(Vec3 a, Vec3 b, Vec3 c, const Vec3& centre) {
        // The normal is compared with the direction from the centre to the triangle's middle; if
        // they oppose, swapping two corners turns the face round. This also rights the winding of
        // mirrored (negatively scaled) shapes, but needs a centre that lies inside the shape.
        const Vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, (a + b + c) / 3.0f - centre) < 0.0f) std::swap(b, c);
        Add(a, b, c);
    }
    /// A triangle of a surface mesh: its face is the one turned upward.
    void Surface(Vec3 a, Vec3 b, Vec3 c) {
        // The winding of the source mesh is ignored. A vertical triangle has y = 0 here and keeps
        // its order.
        if (glm::cross(b - a, c - a).y < 0.0f) std::swap(b, c);
        Add(a, b, c);
    }

private:
    void Add(const Vec3& a, const Vec3& b, const Vec3& c) {
        // Corners are kept before the tests below, since even a degenerate or downward triangle
        // counts for the outline and the height range.
        if (_outline) {
            _points.insert(_points.end(), {a, b, c});
            return;
        }
        const Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // Negated so that a NaN length is dropped too; the divisions by len below rely on this.
        if (!(len > 1e-9f)) return;  // degenerate
        // The underside of walked-on ground is neither walked on nor under; leaving it out
        // halves the work of the build.
        if (n.y / len < -0.01f) return;
        // Corners are not shared between triangles. With two triangles written there are 18
        // floats, so the third starts at vertex 6.
        const int base = static_cast<int>(_out.vertices.size() / 3);
        for (const Vec3& v : {a, b, c}) {
            // Must be read before the insert below. The first vertex replaces the zero defaults of
            // min and max, which would otherwise pull the box to the origin.
            const bool first = _out.vertices.empty();
            _out.min = first ? v : glm::min(_out.min, v);
            _out.max = first ? v : glm::max(_out.max, v);
            _out.vertices.insert(_out.vertices.end(), {v.x, v.y, v.z});
        }
        _out.indices.insert(_out.indices.end(), {base, base + 1, base + 2});
        // n.y / len is the cosine of the slope, so steeper means smaller. With a 45° limit (0.707)
        // a 30° ramp gives 0.866 and is walkable; a 60° one gives 0.5 and is still written, but as
        // blocking.
        const bool flat = n.y / len >= _slopeCos;
        _out.areas.push_back(_area != 0 && flat ? _area : RC_NULL_AREA);
        const Vec3 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
        _out.bounds.insert(_out.bounds.end(), {lo.x, lo.z, hi.x, hi.z});
    }

    NavTriangles& _out;
    unsigned char _area;
    float _slopeCos;
    bool _outline;
    std::vector<Vec3> _points;
};

// Twice the signed area of the triangle o, a, b: positive for a left turn, zero when the three are
// in line.
float Cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// The convex outline of the points seen from above, counter-clockwise in (x, z).
std::vector<Vec2> Hull(const std::vector<Vec3>& points) {
    std::vector<Vec2> p;
    p.reserve(points.size());
    for (const Vec3& v : points) p.emplace_back(v.x, v.z);
    // The chains below need the points from left to right, and sorting also puts equal points side
    // by side for unique.
    std::sort(p.begin(), p.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return p;
    std::vector<Vec2> h(2 * p.size());
    std::size_t k = 0;
    // Lower chain, left to right. A point that makes no left turn is popped, so corners in the
    // middle of a straight edge go as well.
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // Upper chain, back from right to left. The bound t keeps it from popping the finished lower
    // chain. The unit square comes out as (0,0), (1,0), (1,1), (0,1).
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The upper chain ends on the starting point again, so the last entry is cut off. Points all
    // in one line leave two entries, which GatherGeometry rejects.
    h.resize(k - 1);
    return h;
}

void Box(Writer& w, const Transform& t, const Vec3& centre, const Vec3& size) {
    Vec3 p[8];
    // Bits 0, 1 and 2 of i choose the side in x, y and z: corner 5 (binary 101) is +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        p[i] = t.TransformPoint(
            centre +
            size * 0.5f * Vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f));
    const Vec3 mid = t.TransformPoint(centre);
    // Each face by the bit held fixed and its value.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                    {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    // The four corners of a face are listed around its edge, so both triangles share the diagonal
    // f[0]-f[2]. Their winding in the table does not matter, since Solid corrects it.
    for (const auto& f : faces) {
        w.Solid(p[f[0]], p[f[1]], p[f[2]], mid);
        w.Solid(p[f[0]], p[f[2]], p[f[3]], mid);
    }
}

/// A prism of `kRoundSides` sides around `axis` (unit, world) through `mid`.
void Prism(Writer& w, const Vec3& mid, const Vec3& axis, float radius, float halfLength) {
    // The helper vector must not be parallel to the axis: for an upright axis, the cross product
    // with kUp would be zero and could not be normalized.
    const Vec3 side1 = glm::normalize(std::abs(axis.y) < 0.9f ? glm::cross(axis, math::kUp)
                                                              : glm::cross(axis, math::kRight));
    const Vec3 side2 = glm::cross(axis, side1);
    const Vec3 top = mid + axis * halfLength, bottom = mid - axis * halfLength;
    for (int i = 0; i < kRoundSides; ++i) {
        const float a0 = 2.0f * std::numbers::pi_v<float> * i / kRoundSides;
        const float a1 = 2.0f * std::numbers::pi_v<float> * (i + 1) / kRoundSides;
        const Vec3 r0 = (side1 * std::cos(a0) + side2 * std::sin(a0)) * radius;
        const Vec3 r1 = (side1 * std::cos(a1) + side2 * std::sin(a1)) * radius;
        // Four triangles per side: one in each end cap and two for the wall. Of an upright
        // walkable column, Add drops the bottom cap and keeps the walls.
        w.Solid(top, top + r0, top + r1, mid);
        w.Solid(bottom, bottom + r0, bottom + r1, mid);
        w.Solid(top + r0, bottom + r0, bottom + r1, mid);
        w.Solid(top + r0, bottom + r1, top + r1, mid);
    }
}

float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

void Shape(Writer& w, const Collider& c) {
    const Transform& t = c.transform();
    switch (c.shape()) {
        case ColliderShape::Box:
            Box(w, t, c.center(), static_cast<const BoxCollider&>(c).size());
            break;
        case ColliderShape::Sphere: {
            const Vec3 s = t.lossyScale();
            // The largest scale by magnitude sets the radius: radius 0.5 under scale (1, -3, 2)
            // gives 1.5.
            const float r = static_cast<const SphereCollider&>(c).radius() *
                            std::max(MaxAbs(s.x, s.y), std::abs(s.z));
            // A round column as tall as the sphere: what matters is the footprint.
            Prism(w, t.TransformPoint(c.center()), math::kUp, r, r);
            break;
        }
        case ColliderShape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const int axis = std::clamp(cap.direction(), 0, 2);
            const Vec3 s = t.lossyScale();
            // The radius follows the two axes across the capsule: for direction 1 (y) those are
            // s[2] and s[0].
            const float r = cap.radius() * MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            // The height includes the round ends, so it cannot count for less than the diameter:
            // height 2 with radius 0.5 gives a half of 1, height 0.5 gives 0.5.
            const float half = std::max(std::abs(cap.height() * s[axis]) * 0.5f, r);
            Vec3 local(0.0f);
            local[axis] = 1.0f;
            // Just the rotation is applied, since scale is already in r and half; Prism needs a
            // unit axis.
            Prism(w, t.TransformPoint(c.center()), glm::normalize(t.rotation() * local), r, half);
            break;
        }
        case ColliderShape::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(c);
            const auto& v = mesh.vertices();
            const auto& idx = mesh.triangles();
            // Comparing i + 2 with the size leaves out an incomplete last triple and handles an
            // empty list without unsigned wrap-around.
            for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
                const int a = idx[i], b = idx[i + 1], d = idx[i + 2];
                const int n = static_cast<int>(v.size());
                // A triangle with an index outside the vertex list is skipped, and the rest of the
                // mesh still counts.
                if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) continue;
                w.Surface(t.TransformPoint(c.center() + v[a]), t.TransformPoint(c.center() + v[b]),
                          t.TransformPoint(c.center() + v[d]));
            }
            break;
        }
    }
}

}  // namespace

bool IsNavGeometry(const Collider& c, const NavigationSettings& settings) {
    if (!c.isActiveAndEnabled() || c.IsDestroying() || c.isTrigger()) return false;
    const int layer = c.gameObject().layer();
    if (!settings.walkableLayers.Contains(layer) && !settings.obstacleLayers.Contains(layer))
        return false;
    // Bodies can move at any step, and their colliders would force tiles to be rebuilt each time.
    if (c.attachedRigidbody()) return false;
    return c.gameObject().GetComponentInParent<NavMeshObstacle>() == nullptr;
}

// Walkable colliders add triangles to out, while obstacles leave a footprint. The min and max of
// the result therefore cover walkable colliders alone.
NavTriangles GatherGeometry(const Scene& scene, const NavigationSettings& settings) {
    NavTriangles out;
    const float slopeCos = std::cos(glm::radians(settings.agentSlope));
    for (const Collider* c : scene.FindObjectsOfType<Collider>()) {
        if (!IsNavGeometry(*c, settings)) continue;
        // A layer in both masks counts as walkable, so its colliders get no footprint.
        const bool walkable = settings.walkableLayers.Contains(c->gameObject().layer());
        // One writer per collider, so that points() holds the corners of this collider alone.
        Writer w(out, walkable ? RC_WALKABLE_AREA : RC_NULL_AREA, slopeCos, !walkable);
        Shape(w, *c);
        if (walkable || w.points().empty()) continue;
        // An obstacle blocks the floor under its outline where it comes lower than a
        // walker's height above the floor and rises higher than a step over it.
        const std::vector<Vec2> hull = Hull(w.points());
        // Seen from above it is a point or a line, such as an upright mesh without thickness, and
        // covers no floor.
        if (hull.size() < 3) continue;
        float lo = w.points()[0].y, hi = lo;
        for (const Vec3& v : w.points()) {
            lo = std::min(lo, v.y);
            hi = std::max(hi, v.y);
        }
        Footprint f;
        // With a walker 2 high and a climb of 0.4, a crate from 1 to 3 blocks floors between -1
        // and 2.6: a floor at 0 lacks headroom, and one at 2.7 has just 0.3 to step over.
        f.floorMin = lo - settings.agentHeight;
        f.floorMax = hi - settings.agentClimb;
        if (!(f.floorMax > f.floorMin)) continue;
        // Seeded from a corner, because the zero defaults would stretch the bounds to the origin.
        f.bounds[0] = f.bounds[2] = hull[0].x;
        f.bounds[1] = f.bounds[3] = hull[0].y;
        for (const Vec2& v : hull) {
            // The y of a hull point is the world's z.
            f.vertices.insert(f.vertices.end(), {v.x, 0.0f, v.y});
            f.bounds[0] = std::min(f.bounds[0], v.x);
            f.bounds[1] = std::min(f.bounds[1], v.y);
            f.bounds[2] = std::max(f.bounds[2], v.x);
            f.bounds[3] = std::max(f.bounds[3], v.y);
        }
        out.footprints.push_back(std::move(f));
    }
    return out;
}

}  // namespace tether::nav_detail
