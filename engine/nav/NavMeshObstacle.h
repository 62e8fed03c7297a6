// A moving or breakable obstacle: it carves its shape out of the navigation mesh while it is
// active and enabled, follows its object when it moves, and gives the way back when it is
// disabled or destroyed.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"

namespace tether {

class NavMesh;
struct NavWorld;

enum class NavMeshObstacleShape { Box, Cylinder };
TETHER_ENUM(NavMeshObstacleShape, {"Box", 0}, {"Cylinder", 1})

class NavMeshObstacle : public Component {
public:
    TETHER_BINDING(NavMeshObstacle);

    /// The obstacle's volume in world space.
    struct Volume {
        NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
        /// Centre of the box or of the cylinder's axis.
        Vec3 center{0.0f};
        /// Box: half sizes along the object's axes after scale.
        Vec3 halfExtents{0.5f};
        /// Box: turn about +y, degrees (positive clockwise seen from above).
        float yawDegrees = 0.0f;
        /// Cylinder: radius and full height after scale.
        float radius = 0.5f;
        float height = 2.0f;
    };

    NavMeshObstacleShape shape() const { return _shape; }
    void SetShape(NavMeshObstacleShape shape) { _shape = shape; }
    /// Offset of the shape from the object's origin, local space.
    const Vec3& center() const { return _center; }
    void SetCenter(const Vec3& center) { _center = center; }
    /// Box: full size on each local axis before scale.
    const Vec3& size() const { return _size; }
    void SetSize(const Vec3& size) { _size = size; }
    /// Cylinder: radius (the larger of the x and z scales applies) and height (y scale).
    float radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    float height() const { return _height; }
    void SetHeight(float height) { _height = height; }

    /// Where the obstacle is now.
    Volume WorldVolume() const;
    /// Whether the mesh has the obstacle carved out at the moment.
    bool isCarving() const { return _carving; }

    void OnEnable() override;
    void OnDisable() override;
    /// It only tells the navigation system about its object: replays compare without it.
    bool PartOfStateHash() const override { return false; }

private:
    friend class NavMesh;
    friend struct NavWorld;
    NavMeshObstacleShape _shape = NavMeshObstacleShape::Box;
    Vec3 _center{0.0f};
    Vec3 _size{1.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    bool _carving = false;
};

}  // namespace tether
