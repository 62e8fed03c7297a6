// A path over the navigation mesh: the corners to walk through and whether it reaches its
// target. One object is kept and filled again by every path request.
#pragma once

#include "engine/math/MathUtil.h"

#include <cstdint>
#include <vector>

namespace tether {

struct NavWorld;

enum class NavMeshPathStatus {
    /// The path ends at the target.
    PathComplete,
    /// The target cannot be reached; the path ends as near to it as the mesh allows.
    PathPartial,
    /// No path: no mesh, or the start or the target is off the mesh.
    PathInvalid,
};

class NavMeshPath {
public:
    /// The corners from the start to the end, on the mesh's surface.
    const std::vector<Vec3>& corners() const { return _corners; }
    NavMeshPathStatus status() const { return _status; }
    /// Empties the path (status invalid).
    void ClearCorners() {
        _corners.clear();
        _polygons.clear();
        _status = NavMeshPathStatus::PathInvalid;
    }

private:
    friend class NavMesh;
    friend class NavMeshAgent;
    friend struct NavWorld;
    std::vector<Vec3> _corners;
    // The mesh's polygons along the way, and the mesh version they belong to.
    std::vector<std::uint32_t> _polygons;
    std::uint64_t _meshVersion = 0;
    NavMeshPathStatus _status = NavMeshPathStatus::PathInvalid;
};

}  // namespace tether
