// A walled test level for navigation: ground, walls, a room behind a gate; helpers that place
// agents and step physics frames.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/Fixture.h"

#include <memory>
#include <string>

namespace tether::test {

inline constexpr int kObstacleLayer = 11;
inline constexpr int kGroundLayer = 12;
inline constexpr int kEnemyLayer = 10;
inline constexpr float kStep = 0.02f;

/// An engine whose project names the ground walkable and the walls obstacles.
inline std::unique_ptr<Engine> MakeNavEngine() {
    ProjectSettings p;
    p.layerNames[kEnemyLayer] = "Enemy";
    p.layerNames[kObstacleLayer] = "Obstacle";
    p.layerNames[kGroundLayer] = "Ground";
    p.navigation.walkableLayers = LayerMask::Of(kGroundLayer);
    p.navigation.obstacleLayers = LayerMask::Of(kObstacleLayer);
    auto e = std::make_unique<Engine>(p);
    NavMesh::Install(*e);
    return e;
}

inline GameObject& StaticBox(Engine& e, const std::string& name, int layer, const Vec3& centre,
                             const Vec3& size) {
    GameObject& o = e.scene().CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(centre);
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
}

/// Ground from -10 to 10 on x and z, top at 0. A wall across z = 0 from x = -10 to 6 (the way
/// round is at x > 6). A room at x < -4, z > 5, closed but for a 2 m doorway at x = -8..-6.
inline void BuildLevel(Engine& e) {
    StaticBox(e, "Ground", kGroundLayer, {0, -0.5f, 0}, {20, 1, 20});
    StaticBox(e, "Wall", kObstacleLayer, {-2, 0.75f, 0}, {16, 1.5f, 0.5f});
    StaticBox(e, "RoomWest", kObstacleLayer, {-9, 0.75f, 5}, {2, 1.5f, 0.4f});
    StaticBox(e, "RoomEast", kObstacleLayer, {-5, 0.75f, 5}, {2, 1.5f, 0.4f});
    StaticBox(e, "RoomSide", kObstacleLayer, {-4, 0.75f, 7.5f}, {0.4f, 1.5f, 5.4f});
}

/// A closed gate in the room's doorway: it carves, it has no static collider.
inline NavMeshObstacle& BuildGate(Engine& e) {
    GameObject& gate = e.scene().CreateObject("Gate");
    gate.transform().SetPosition({-7, 1, 5});
    auto& obstacle = gate.AddComponent<NavMeshObstacle>();
    obstacle.SetSize({2, 2, 0.4f});
    return obstacle;
}

/// An agent standing at `at`; with `body`, a kinematic capsule on the enemy layer.
inline NavMeshAgent& MakeAgent(Engine& e, const std::string& name, const Vec3& at,
                               bool body = false) {
    GameObject& o = e.scene().CreateObject(name);
    o.SetLayer(kEnemyLayer);
    o.transform().SetPosition(at);
    if (body) {
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.35f);
        capsule.SetHeight(1.1f);
        capsule.SetCenter({0, 0.55f, 0});
        o.AddComponent<Rigidbody>().SetIsKinematic(true);
    }
    return o.AddComponent<NavMeshAgent>();
}

inline void Steps(Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Frame(kStep);
}

inline float PathLength(const NavMeshPath& p) {
    float l = 0;
    for (std::size_t i = 1; i < p.corners().size(); ++i)
        l += glm::length(p.corners()[i] - p.corners()[i - 1]);
    return l;
}

inline float Flat(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

class NavTest : public ::testing::Test {
protected:
    NavTest() : engine(MakeNavEngine()), nav(*NavMesh::Of(*engine)) {}
    std::unique_ptr<Engine> engine;
    NavMesh& nav;
};

}  // namespace tether::test
