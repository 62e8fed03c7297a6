// The agent's operations go to the navigation system's crowd; every physics step the crowd
// has moved it, and the agent carries its object along.
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/detail/NavWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <DetourCommon.h>
#include <DetourPathQueue.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace tether {

// Moves an object along the navigation mesh by following an agent in a Detour crowd. In a fixed
// step, the first agent to update advances the crowd. Each placed agent then reads its own
// position back and moves its rigid body or transform to it, or is warped back when the move would
// pin another body. A negative _crowdIndex means the agent has no place in the crowd: path
// requests then fail and its velocity is zero. Path operations update the mesh first, so the
// polygons they look up belong to the current one.
TETHER_COMPONENT(NavMeshAgent, Component) {
    TETHER_FIELD_AS_RANGE("speed", _speed, 0, 1000);                 // m/s
    TETHER_FIELD_AS_RANGE("angularSpeed", _angularSpeed, 0, 36000);  // degrees/s
    TETHER_FIELD_AS_RANGE("acceleration", _acceleration, 0, 10000);  // m/s²
    TETHER_FIELD_AS("stoppingDistance", _stoppingDistance);
    TETHER_FIELD_AS("radius", _radius);
    TETHER_FIELD_AS("height", _height);
    TETHER_FIELD_AS("baseOffset", _baseOffset);
    TETHER_FIELD_AS("updateRotation", _updateRotation);
    TETHER_OP(SetDestination);
    TETHER_OP(ResetPath);
    TETHER_OP(SetSpeed);
}

namespace {
// Null when the engine has no navigation system; setters then only store their value, and path
// requests return false.
NavWorld* WorldOf(Engine& engine) {
    NavMesh* nav = NavMesh::Of(engine);
    return nav ? &nav->world() : nullptr;
}
void Copy(float* out, const Vec3& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
}  // namespace

void NavMeshAgent::SetSpeed(float speed) {
    _speed = speed;
    // Detour's crowd agent holds its own parameters, so the world is told once the field has its
    // new value.
    if (NavWorld* w = WorldOf(engine())) w->ParamsChanged(*this);
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    _acceleration = acceleration;
    if (NavWorld* w = WorldOf(engine())) w->ParamsChanged(*this);
}

void NavMeshAgent::SetRadius(float radius) {
    _radius = radius;
    if (NavWorld* w = WorldOf(engine())) w->ParamsChanged(*this);
}

// Lifecycle

void NavMeshAgent::OnEnable() {
    // This only lists the agent, so _crowdIndex can still be negative afterwards.
    if (NavMesh* nav = NavMesh::Of(engine())) nav->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (NavMesh* nav = NavMesh::Of(engine())) nav->RemoveAgent(*this);
}

void NavMeshAgent::FixedUpdate() {
    NavWorld* w = WorldOf(engine());
    if (!w) return;
    // NavMesh::FixedStep advances stepIndex, so the two differ until one agent has stepped the
    // crowd; later agents in the same step only read results.
    if (w->crowdStepped != w->stepIndex) w->StepCrowd(time().fixedDeltaTime);
    if (_crowdIndex < 0) {
        _velocity = Vec3(0.0f);
        return;
    }
    const dtCrowdAgent* ag = w->crowd->getAgent(_crowdIndex);
    const Vec3 next = w->ToBase(Vec3(ag->npos[0], ag->npos[1], ag->npos[2]));
    const Vec3 velocity(ag->vel[0], ag->vel[1], ag->vel[2]);
    // _lastPosition stays as it is here, so movements too small to apply add up until together
    // they pass the threshold.
    if (glm::length(next - _lastPosition) <= 1e-5f) {
        _velocity = velocity;
        return;
    }
    if (WouldPinBody(_lastPosition, next)) {
        // Held back: the body in front has nowhere to go.
        w->Warp(*this, _lastPosition);
        _velocity = Vec3(0.0f);
        return;
    }
    MoveObject(next, velocity);
    _lastPosition = next;
    _velocity = velocity;
}

void NavMeshAgent::MoveObject(const Vec3& position, const Vec3& velocity) {
    const Vec3 objectPosition = position + Vec3(0.0f, _baseOffset, 0.0f);
    Rigidbody* body = GetComponent<Rigidbody>();
    // A disabled body counts as none, and the transform is moved directly.
    if (body && !body->enabled()) body = nullptr;
    if (body)
        body->MovePosition(objectPosition);
    else
        transform().SetPosition(objectPosition);

    const Vec3 flat(velocity.x, 0.0f, velocity.z);
    // Below 0.1 m/s across the ground the heading is kept, as so small a velocity gives no steady
    // direction.
    if (!_updateRotation || glm::length(flat) < 0.1f) return;
    const Quat current = transform().rotation();
    const Quat wanted = math::LookRotation(flat);
    const float angle = math::Angle(current, wanted);
    // At 120 degrees/s and a 0.02 s step this is 2.4 degrees; a 90 degree turn then advances by
    // 2.4 / 90 of the way.
    const float step = _angularSpeed * time().fixedDeltaTime;
    const Quat turned =
        angle <= step || angle <= 0.0f ? wanted : math::Slerp(current, wanted, step / angle);
    if (body)
        body->MoveRotation(turned);
    else
        transform().SetRotation(turned);
}

bool NavMeshAgent::WouldPinBody(const Vec3& from, const Vec3& to) const {
    Rigidbody* own = GetComponent<Rigidbody>();
    if (!own || !own->isKinematic()) return false;  // only a kinematic body pushes regardless
    Vec3 move = to - from;
    move.y = 0.0f;
    const float length = glm::length(move);
    // Also keeps the division below from dividing by zero when the move is purely vertical.
    if (length <= 1e-6f) return false;
    const Vec3 dir = move / length;
    Engine& e = engine();
    // The sphere rests on the agent's base unless the agent is low: radius 0.5 puts the centre 0.5
    // up at height 2, but 0.3 up at height 0.6.
    const Vec3 centre = to + Vec3(0.0f, _baseOffset + std::min(_radius, _height * 0.5f), 0.0f);
    // Only a dynamic body can be pinned: with none near, nothing below can find one.
    if (!Physics::DynamicBodyNear(e, centre, _radius + 0.02f)) return false;
    // The layers that meet `layer`: its row of the collision matrix.
    auto layersMeeting = [&](int layer) {
        if (layer < 0 || layer >= 32) return LayerMask{};
        return LayerMask{static_cast<std::int32_t>(e.project().collisionMatrix[layer])};
    };
    const LayerMask touches = layersMeeting(gameObject().layer());
    // What the agent's body would touch where it is going.
    std::array<Ref<Collider>, 8> found;
    const int n = Physics::OverlapSphereDynamic(e, centre, _radius + 0.02f, found, touches);
    for (int i = 0; i < n; ++i) {
        Collider* c = found[static_cast<std::size_t>(i)].Get();
        if (!c) continue;
        Rigidbody* body = c->attachedRigidbody();
        if (!body || body == own) continue;
        const Bounds b = c->bounds();
        if (glm::dot(b.center - from, dir) <= 0.0f) continue;  // behind: it is not pushed
        // Would it be pushed into something that does not give way?
        const float reach = std::abs(dir.x) * b.extents.x + std::abs(dir.z) * b.extents.z;
        RaycastHit hit;
        const LayerMask blockers = layersMeeting(c->gameObject().layer());
        const Vec3 start = b.center + dir * (reach + 0.005f);
        if (!Physics::Raycast(e, start, dir, hit, length + 0.03f, blockers, QueryTriggers::Ignore))
            continue;
        Collider* wall = hit.collider.Get();
        if (!wall) continue;
        Rigidbody* wallBody = wall->attachedRigidbody();
        // Hitting the agent itself or another collider of the same pushed body says nothing about
        // a wall.
        if (wallBody == own || wallBody == body) continue;
        // Static geometry and kinematic bodies do not yield; a dynamic body in the way might, so
        // the search goes on.
        if (!wallBody || wallBody->isKinematic()) return true;
    }
    return false;
}

// Paths

bool NavMeshAgent::CalculatePath(const Vec3& target, NavMeshPath& path) {
    NavWorld* w = WorldOf(engine());
    if (!w) {
        path.ClearCorners();
        return false;
    }
    w->Update();
    if (_crowdIndex < 0) {
        path.ClearCorners();
        return false;
    }
    const dtCrowdAgent* ag = w->crowd->getAgent(_crowdIndex);
    dtPolyRef start = ag->corridor.getFirstPoly();
    Vec3 from(ag->npos[0], ag->npos[1], ag->npos[2]);
    // Rebuilding a tile invalidates references to its old polygons, so the start is then looked up
    // afresh near the agent.
    if (!w->query->isValidPolyRef(start, &w->filter)) {
        Vec3 nearest;
        if (!w->Nearest(from, w->PlacementRange(), start, nearest)) {
            path.ClearCorners();
            return false;
        }
        from = nearest;
    }
    return w->PathFrom(start, from, w->ToSurface(target), path);
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    NavWorld* w = WorldOf(engine());
    if (!w || path.status() != NavMeshPathStatus::PathComplete || path._polygons.empty() ||
        path.corners().empty())
        return false;
    w->Update();
    if (_crowdIndex < 0) return false;
    dtCrowdAgent* ag = w->crowd->getEditableAgent(_crowdIndex);
    const Vec3 end = path.corners().back();
    // A path of an older mesh, or one the agent has left, is planned again toward its end.
    const dtPolyRef current = ag->corridor.getFirstPoly();
    auto from = std::find(path._polygons.begin(), path._polygons.end(), current);
    // Polygon references hold only for the mesh version they came from.
    if (path._meshVersion != w->version || from == path._polygons.end()) return SetDestination(end);
    float target[3];
    Copy(target, w->ToSurface(end));
    // Polygons already passed are dropped: on the third of four, the corridor keeps the last two.
    const int count = static_cast<int>(path._polygons.end() - from);
    std::vector<dtPolyRef> polys(from, path._polygons.end());
    ag->corridor.setCorridor(target, polys.data(), count);
    // The corridor is installed directly, so the target is marked as settled with no queued
    // request or replan; otherwise the crowd could plan over it.
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetRef = polys.back();
    dtVcopy(ag->targetPos, target);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
    ag->ncorners = 0;
    _destination = end;
    _hasPath = true;
    return true;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    NavWorld* w = WorldOf(engine());
    if (!w) return false;
    w->Update();
    if (_crowdIndex < 0) return false;
    dtPolyRef ref;
    Vec3 nearest;
    if (!w->Nearest(w->ToSurface(target), w->PlacementRange(), ref, nearest)) return false;
    float t[3];
    Copy(t, nearest);
    // The crowd plans the route in its later updates, so true means the request was accepted, not
    // that the target can be reached.
    if (!w->crowd->requestMoveTarget(_crowdIndex, ref, t)) return false;
    // Holds the point snapped to the mesh, which may differ from the requested target.
    _destination = w->ToBase(nearest);
    _hasPath = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    _hasPath = false;
    NavWorld* w = WorldOf(engine());
    if (!w || _crowdIndex < 0) return;
    w->crowd->resetMoveTarget(_crowdIndex);
    dtCrowdAgent* ag = w->crowd->getEditableAgent(_crowdIndex);
    // Clearing the target alone would let the agent brake at its acceleration limit; zeroing the
    // velocities stops it at once.
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    _velocity = Vec3(0.0f);
}

}  // namespace tether
