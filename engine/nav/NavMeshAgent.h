// A walker on the navigation mesh: it follows a path or heads for a destination at its speed,
// keeps clear of other agents, and moves its object every physics step (through the object's
// rigid body when it has one, so a kinematic body pushes what it meets). An agent off the
// mesh warns once and stands still.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/nav/NavMeshPath.h"

namespace tether {

struct NavWorld;

class NavMeshAgent : public Component {
public:
    TETHER_BINDING(NavMeshAgent);

    /// Top speed (m/s).
    float speed() const { return _speed; }
    void SetSpeed(float speed);
    /// Turning speed while walking (degrees per second).
    float angularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    /// Largest change of velocity (m/s²).
    float acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    /// The agent stops this far (m) from the end of its path.
    float stoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance) { _stoppingDistance = distance; }
    /// Radius (m) other agents keep clear of, and the height (m) of the walker.
    float radius() const { return _radius; }
    void SetRadius(float radius);
    float height() const { return _height; }
    /// Height (m) of the object's origin above the mesh's surface.
    float baseOffset() const { return _baseOffset; }
    /// When off, the agent never turns its object.
    bool updateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }

    /// A path from the agent to `target` into `path`; true only when a complete path exists.
    /// The agent itself keeps what it was doing.
    bool CalculatePath(const Vec3& target, NavMeshPath& path);
    /// Follows a complete path; false (and the previous path kept) for any other.
    bool SetPath(const NavMeshPath& path);
    /// Heads for `target` (as near as the mesh allows); false, and the previous path kept,
    /// when the target is off the mesh or the agent is.
    bool SetDestination(const Vec3& target);
    /// Drops the path; the agent stops where it is.
    void ResetPath();
    /// The agent has a path it is following (false once it has arrived or been reset).
    bool hasPath() const { return _hasPath; }
    /// The agent stands on the mesh and can move.
    bool isOnNavMesh() const { return _crowdIndex >= 0; }
    /// The end of the path it follows.
    const Vec3& destination() const { return _destination; }
    /// Velocity of the last step (m/s).
    const Vec3& velocity() const { return _velocity; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    friend struct NavWorld;
    /// Moves the object to `position` (mesh surface) and turns it along the velocity.
    void MoveObject(const Vec3& position, const Vec3& velocity);
    /// Whether walking from `from` to `to` would press a loose body into something fixed.
    bool WouldPinBody(const Vec3& from, const Vec3& to) const;

    float _speed = 3.5f;
    float _angularSpeed = 360.0f;
    float _acceleration = 8.0f;
    float _stoppingDistance = 0.0f;
    float _radius = 0.35f;
    float _height = 1.1f;
    float _baseOffset = 0.0f;
    bool _updateRotation = true;

    // Kept by the navigation system.
    int _crowdIndex = -1;
    bool _hasPath = false;
    bool _warnedOffMesh = false;
    Vec3 _destination{0.0f};
    Vec3 _velocity{0.0f};
    Vec3 _lastPosition{0.0f};  // where the agent last put its object (mesh surface)
};

}  // namespace tether
