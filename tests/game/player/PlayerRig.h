// A small player rig for behaviour tests: game manager, controls with a stick, the player
// with its body, running, throw, health and dash, and a ball with its flight and arrow.
#pragma once

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/GameManager.h"
#include "game/gameplay/player/BallFlyManager.h"
#include "game/gameplay/player/MoveComponent.h"
#include "game/gameplay/player/Player.h"
#include "game/gameplay/player/PlayerDashManager.h"
#include "tests/support/Fixture.h"

namespace tether::game::test {

// Builds a bare scene in code and hands tests raw pointers to its components. The constructor
// creates and wires every object inside one scene build, so a component sees its fields already
// set when it wakes. A test then calls StartPlay, steers through Hold and Release, advances time
// with Frame and reads the components or the counters. The counters are raised by listeners that
// capture the fixture, while the scene owns the objects behind the pointers, so these are not
// usable once TearDown has dropped the engine.
class PlayerRig : public tether::test::EngineFixture {
protected:
    // The scene goes first, while the recorders its listeners write to still exist.
    void TearDown() override { _engine.reset(); }
    static constexpr float kDt = 0.02f;  // one physics step per frame

    /// `withDash` false leaves out the dash manager, so stick releases only raise events.
    explicit PlayerRig(bool withDash = true) {
        PhysicsWorld::Install(engine());
        // Fields first, then every component wakes up, as when a level is loaded.
        Scene::Build build(scene());
        gm = &Create("GameManager").AddComponent<GameManager>();

        GameObject& ui = Create("Controls");
        stick = &ui.AddComponent<Joystick>();
        controls = &ui.AddComponent<UiControls>();
        controls->_joystickMove = stick;

        GameObject& ballGo = Create("Ball");
        ballGo.transform().SetPosition(ballStart);
        ballBody = &ballGo.AddComponent<Rigidbody>();
        // The rig has no ground, so with gravity left on, the ball would sink away from ballStart
        // before a test touches it. The player's body is set up the same way.
        ballBody->SetUseGravity(false);
        ballBody->SetMass(3.0f);
        ballGo.AddComponent<SphereCollider>();
        ballForce = &ballGo.AddComponent<AddForceComponent>();
        ballForce->_force = 20.0f;
        gravity = &ballGo.AddComponent<ExtraGravityComponent>();
        gravity->_gravityMultiplier = 1.5f;
        // Extra gravity and the drag below begin switched off, so a resting ball starts without
        // either of them.
        gravity->SetEnabled(false);
        drag = &ballGo.AddComponent<CustomLinearDrag>();
        drag->SetEnabled(false);
        fly = &ballGo.AddComponent<BallFlyManager>();
        // Differs from the body's mass of 3 set above, so a test can tell from the mass whether
        // the flight values are in force.
        fly->_massInAir = 1.0f;
        fly->_dragInAir = 0.1f;
        GameObject& arrowGo = Create("Arrow", &ballGo);
        arrowGo.AddComponent<SpriteRenderer>();
        arrow = &arrowGo.AddComponent<BallArrowController>();
        arrow->_growTime = 0.2f;
        arrow->_shrinkTime = 0.2f;
        arrow->_grownWidth = 3.0f;

        GameObject& p = Create("Player");
        p.transform().SetPosition(playerStart);
        body = &p.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetDrag(0.5f);
        p.AddComponent<SphereCollider>();
        animator = &p.AddComponent<Animator>();
        health = &p.AddComponent<HealthComponent>();
        health->_maxHealth = 3;
        player = &p.AddComponent<Player>();
        move = &p.AddComponent<MoveComponent>();
        move->_speed = 5.0f;
        move->_ball = &ballGo.transform();
        // Player and ball start 4 units apart (z of -4 against 0), far inside this limit, so it
        // stays out of play unless a test lowers it or moves them a long way.
        move->_maxDistanceToBall = 100.0f;
        throwForce = &p.AddComponent<AddForceComponent>();
        throwForce->_force = 9.0f;
        GameObject& touchGo = Create("TouchBall", &p);
        touch = &touchGo.AddComponent<LayerCheck>();
        // This must equal the tag given to the ball on the next line. Both are set within the
        // build, before the check wakes.
        touch->_tag = "Ball";
        ballGo.SetTag("Ball");
        if (withDash) {
            dash = &p.AddComponent<PlayerDashManager>();
            dash->_ball = &ballGo.transform();
            dash->_dragInDash = 2.0f;
            dash->_endDashDelay = 0.2f;
            dash->_dashCooldown._value = 0.6f;
            dash->_touchBallCheck = touch;
            dash->_onDashStart.AddListener([this] { ++dashStarts; });
            dash->_onDashEnd.AddListener([this] { ++dashEnds; });
        }
        // Subscribed with or without the dash manager, so stick counts also work in a rig built
        // with `withDash` false.
        move->OnStickDown.Subscribe([this] { ++stickDowns; });
        move->OnStickUp.Subscribe([this] { ++stickUps; });
    }
    void Frame(int n = 1) { Step(n, kDt); }
    /// Starts the action phase once the controls are listened to.
    void StartPlay() {
        Frame(3);
        gm->OnStartActionPhase.Raise();
    }
    void Hold(Vec2 d) { stick->SetExternalDirection(d); }
    // Letting go is a zero direction; there is no separate release call.
    void Release() { stick->SetExternalDirection(Vec2(0.0f)); }
    double Now() { return engine().time().time; }

    // Default member initialisers run before the constructor body, so both positions hold when the
    // objects are placed. Changing them in a derived constructor comes too late to move anything.
    Vec3 playerStart{0, 0.5f, -4};
    Vec3 ballStart{0, 0.5f, 0};
    GameManager* gm = nullptr;
    Joystick* stick = nullptr;
    UiControls* controls = nullptr;
    Rigidbody* ballBody = nullptr;
    AddForceComponent* ballForce = nullptr;
    ExtraGravityComponent* gravity = nullptr;
    CustomLinearDrag* drag = nullptr;
    BallFlyManager* fly = nullptr;
    BallArrowController* arrow = nullptr;
    Rigidbody* body = nullptr;
    Animator* animator = nullptr;
    HealthComponent* health = nullptr;
    Player* player = nullptr;
    MoveComponent* move = nullptr;
    AddForceComponent* throwForce = nullptr;
    LayerCheck* touch = nullptr;
    // Stays null when the rig is built with `withDash` false.
    PlayerDashManager* dash = nullptr;
    int dashStarts = 0, dashEnds = 0, stickDowns = 0, stickUps = 0;
};

}  // namespace tether::game::test
