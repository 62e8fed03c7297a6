// A small fight scene for the enemy tests: physics, a game manager, a main camera looking
// down at the origin like the action view, the player, and builders for walls and enemies.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/gameplay/creatures/AbstractSimpleEnemy.h"
#include "game/gameplay/creatures/EnemiesContainer.h"
#include "game/gameplay/creatures/HealthComponent.h"
#include "game/gameplay/creatures/PlayerDetector.h"
#include "game/gameplay/creatures/Projectile.h"
#include "game/gameplay/player/Player.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/support/Fixture.h"

#include <optional>
#include <string>

namespace tether::game::test {

/// An enemy with no behaviour of its own, whose flags a test may set directly.
class PlainEnemy : public AbstractSimpleEnemy {
public:
    void SetFlags(bool active, bool allBoundsVisible) {
        IsActive = active;
        _areAllBoundsVisible = allBoundsVisible;
    }
    Transform* TargetSeen() const { return Target.Get(); }
    bool GameStarted() const { return IsGameStarted; }
    int updates = 0;

protected:
    void OnUpdate() override { ++updates; }
};

/// The shot the shooters' launchers fire in these tests: a kinematic sphere flying at 7 m/s.
inline constexpr const char* kShot = "templates/shot.yaml";
inline void AddShotTemplate(tether::test::CodeSceneLoader& loader) {
    loader.AddTemplate(kShot, [](Scene& s) -> GameObject& {
        GameObject& go = s.CreateObject("Shot");
        auto& body = go.AddComponent<Rigidbody>();
        body.SetIsKinematic(true);
        go.AddComponent<SphereCollider>().SetRadius(0.2f);
        auto& p = go.AddComponent<Projectile>();
        p._speed = 7.0f;
        p._rigidbody = &body;
        return go;
    });
}

/// The layers of the fight scene.
inline constexpr int kPlayer = 8, kEnemy = 10, kObstacle = 11;

class EnemyScene : public tether::test::EngineFixture {
protected:
    static constexpr float kDt = 0.02f;  // one physics step per frame

    EnemyScene() {
        engine().project().layerNames[kPlayer] = "Player";
        engine().project().layerNames[kEnemy] = "Enemy";
        engine().project().layerNames[kObstacle] = "Obstacle";
        PhysicsWorld::Install(engine());
        build.emplace(scene());
        gm = &Create("GameManager").AddComponent<GameManager>();
        GameObject& cam = Create("MainCamera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 13, -8});
        cam.transform().SetEulerAngles({54, 0, 0});
        camera = &cam.AddComponent<Camera>();
        GameObject& p = Create("Player");
        p.SetTag("Player");
        p.SetLayer(kPlayer);
        p.transform().SetPosition({0, 0.55f, 0});
        auto& capsule = p.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.35f);
        capsule.SetHeight(1.1f);
        playerHealth = &p.AddComponent<HealthComponent>();
        playerHealth->_maxHealth = 3;
        player = &p.AddComponent<Player>();
        roster = &Create("Enemies").AddComponent<EnemiesContainer>();
    }
    // The scene goes first, while the recorders its listeners write to still exist.
    void TearDown() override {
        build.reset();
        _engine.reset();
    }

    /// Closes the build (everything created so far wakes up) and runs `n` frames.
    void Frame(int n = 1) {
        build.reset();
        Step(n, kDt);
    }
    void StartPlay() {
        Frame();
        gm->OnStartActionPhase.Raise();
    }

    GameObject& Wall(Vec3 at, Vec3 size, int layer = kObstacle) {
        GameObject& go = Create("Wall");
        go.SetLayer(layer);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>().SetSize(size);
        return go;
    }
    /// An enemy's object under the roster: body collider tagged "Enemy", health, detector
    /// that sees obstacles and the player, an animator with the enemies' parameters.
    GameObject& EnemyObject(Vec3 at, std::string name = "Enemy") {
        GameObject& go = Create(std::move(name), &roster->gameObject());
        go.SetTag("Enemy");
        go.SetLayer(kEnemy);
        go.transform().SetPosition(at);
        go.AddComponent<SphereCollider>().SetRadius(0.5f);
        go.AddComponent<HealthComponent>()._maxHealth = 1;
        go.AddComponent<PlayerDetector>()._obstaclesAndPlayerMask =
            LayerMask{(1 << kObstacle) | (1 << kPlayer)};
        auto& animator = go.AddComponent<Animator>();
        for (const char* trigger : {"shoot"})
            animator._controller.parameters.push_back({trigger, AnimatorParameterType::Trigger});
        for (const char* flag : {"isDead", "isActive"})
            animator._controller.parameters.push_back({flag, AnimatorParameterType::Bool});
        return go;
    }
    PlainEnemy& Plain(Vec3 at, std::string name = "Enemy") {
        return EnemyObject(at, std::move(name)).AddComponent<PlainEnemy>();
    }

    std::optional<Scene::Build> build;
    GameManager* gm = nullptr;
    Camera* camera = nullptr;
    Player* player = nullptr;
    HealthComponent* playerHealth = nullptr;
    EnemiesContainer* roster = nullptr;
};

}  // namespace tether::game::test
