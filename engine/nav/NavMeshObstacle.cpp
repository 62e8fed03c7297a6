// The obstacle joins the navigation system while it is enabled; the system carves it and
// follows it when it moves.
#include "engine/nav/NavMeshObstacle.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>

namespace tether {

TETHER_COMPONENT(NavMeshObstacle, Component) {
    TETHER_FIELD_AS("shape", _shape);
    TETHER_FIELD_AS("center", _center);
    TETHER_FIELD_AS_RANGE("size", _size, 0, 1000);
    TETHER_FIELD_AS_RANGE("radius", _radius, 0, 500);
    TETHER_FIELD_AS("height", _height);
}

NavMeshObstacle::Volume NavMeshObstacle::WorldVolume() const {
    const Transform& t = transform();
    const Vec3 scale = glm::abs(t.lossyScale());
    Volume v;
    v.shape = _shape;
    v.center = t.TransformPoint(_center);
    v.halfExtents = glm::abs(_size) * scale * 0.5f;
    // Only the turn about +y counts: obstacles stand upright.
    const Vec3 forward = t.rotation() * math::kForward;
    v.yawDegrees = glm::degrees(std::atan2(forward.x, forward.z));
    v.radius = std::abs(_radius) * std::max(scale.x, scale.z);
    v.height = std::abs(_height) * scale.y;
    return v;
}

void NavMeshObstacle::OnEnable() {
    if (NavMesh* nav = NavMesh::Of(engine())) nav->AddObstacle(*this);
}

void NavMeshObstacle::OnDisable() {
    if (NavMesh* nav = NavMesh::Of(engine())) nav->RemoveObstacle(*this);
}

}  // namespace tether
