// A small level written as level data: a rebound opens a blast that breaks a brick wall and
// throws loose debris; the wall's first loss raises a flag, its clearance opens a gate, and
// the open gate turns a lever. Every field, event and operation goes through the loader.
#include "engine/data/SceneText.h"
#include "game/gameplay/mechanisms/FlagComponent.h"
#include "game/gameplay/mechanisms/GateComponent.h"
#include "game/gameplay/mechanisms/LeverComponent.h"
#include "game/gameplay/mechanisms/Shard.h"
#include "game/gameplay/physics/ReflectComponent.h"
#include "tests/game/mechanisms/PhysicsScene.h"

#include <gtest/gtest.h>

namespace tether::game {
namespace {

// Loads a scene from text and sets off its whole chain of events with a single call to Reflect.
// The ball's reflection event starts the sphere cast, whose events place the epicentre, play the
// shards, throw the loose piece and hand hit objects over for destruction. The brick container
// then reports its first loss to the flag and its clearance to the gate, and the gate's opening
// event turns the lever. The links are relative paths plus component and call names, so renaming
// an object, component or operation means changing this text as well.
constexpr const char* kLevel = R"(
objects:
  - name: Level
    components:
      - type: ApplyExplosionComponent
        _applyToTag: Debris
        _explosionType: Custom
        _power: 350
        _torque: 40
        _directionMultiplier: [1, 0.6, 1]
      - type: MarkForDestroyComponent
    children:
      - name: Ball
        position: [0, 0.5, 0]
        components:
          - type: SphereCollider
            radius: 0.5
          - type: Rigidbody
            useGravity: false
          - type: ReflectComponent
            _velocityDegradation: 0.2
            _randomization: 8
            _hitPositionOnReflection:
              - { target: ., component: CheckSphereOverlapComponent, call: CastSphere }
          - type: CheckSphereOverlapComponent
            _delayBetweenSteps: 0.12
            _layerMask: [Debris]
            _radius: 3
            _epicenterEvent:
              - { target: .., component: ApplyExplosionComponent, call: SetEpicenter }
              - { target: ../Burst, component: ShardBurst, call: Play }
            _explosionEvent:
              - { target: .., component: ApplyExplosionComponent, call: ApplyExplosion }
            _onHitDetected:
              - { target: .., component: MarkForDestroyComponent, call: DestroyHitObject }
          - type: RadiusByVelocityLimiterComponent
            _minRadius: 1
            _maxRadius: 3.5
      - name: Burst
        components:
          - type: ShardBurst
            _radiusSource: ../Ball
            _color: "#C4823F"
      - name: Wall
        layer: Wall
        position: [3, 0.5, 0]
        components:
          - type: BoxCollider
            size: [0.5, 2, 6]
      - name: Loose
        tag: Debris
        layer: Debris
        position: [2, 0.5, 1.5]
        components:
          - type: BoxCollider
            size: [0.4, 0.4, 0.4]
          - type: Rigidbody
            isKinematic: true
      - name: Bricks
        components:
          - type: DestructiblesContainer
            _onFirstDestruction:
              - { target: ../Flag, component: FlagComponent, call: Raise }
            _onContainerCleared:
              - { target: ../Gate, component: GateComponent, call: Open }
        children:
          - name: Brick1
            layer: Debris
            position: [2.3, 0.5, 1]
            components:
              - type: BoxCollider
                size: [0.5, 0.5, 0.5]
              - type: DestructibleWallMarker
              - type: DestroyObject
                _toDestroy: .
          - name: Brick2
            layer: Debris
            position: [2.3, 0.5, -1]
            components:
              - type: BoxCollider
                size: [0.5, 0.5, 0.5]
              - type: DestructibleWallMarker
              - type: DestroyWithDelay
                _delay: 0.2
                _toDestroy: .
      - name: Gate
        position: [0, 1, 8]
        components:
          - type: GateComponent
            _transitionTime: 0.5
            _onGateOpened:
              - { target: ../Lever, component: LeverComponent, call: TurnOn }
      - name: Lever
        position: [4, 0, 8]
        components:
          - type: LeverComponent
            _pivot: Pivot
            _onRotation: [0, 0, -45]
            _offRotation: [0, 0, 45]
            _transitionTime: 0.2
        children:
          - name: Pivot
      - name: Flag
        position: [-4, 0, 8]
        components:
          - type: FlagComponent
            _destinationY: 3
            _transitionTime: 0.4
)";

// The level text refers to the layers Debris and Wall and the tag Debris by name; the base fixture
// registers them before the text is loaded.
class LevelDataTest : public test::PhysicsScene {};

// The delays add up along the chain: 0.2 s for the second brick, 0.5 s for the gate and 0.2 s for
// the lever make 0.9 s. The 56 steps of 0.02 s after the rebound cover 1.12 s, which leaves some
// slack for the frames between links.
TEST_F(LevelDataTest, AReboundBreaksTheWallAndTheWallDrivesTheMechanisms) {
    auto made = data::LoadSceneFromString(engine(), kLevel);
    // Stops here on a loading error, because the lookups below are dereferenced without further
    // checks.
    ASSERT_TRUE(made.ok()) << made.ErrorText();
    GameObject* ball = scene().FindByPath("/Level/Ball");
    ASSERT_NE(ball, nullptr);
    // Added in code because the level text has no source for the ball's earlier velocity. The test
    // sets its value just before the reflection.
    auto& previous = ball->AddComponent<test::FixedPreviousVelocity>();
    // The bricks are destroyed during the test, so they are held by Ref, which tests false once
    // its object is gone. The objects below outlive the checks and can be held directly.
    Ref<GameObject> brick1(scene().FindByPath("/Level/Bricks/Brick1"));
    Ref<GameObject> brick2(scene().FindByPath("/Level/Bricks/Brick2"));
    GameObject* loose = scene().FindByPath("/Level/Loose");
    Transform& gate = scene().FindByPath("/Level/Gate")->transform();
    Transform& flag = scene().FindByPath("/Level/Flag")->transform();
    Transform& pivot = scene().FindByPath("/Level/Lever/Pivot")->transform();
    StepPhysics(1);
    // The level does not ask for the lever to start on, so the first step must have put the pivot
    // in its off rotation.
    EXPECT_LT(math::Angle(pivot.rotation(), math::FromEulerDegrees({0, 0, 45})), 0.01f);

    // The ball never touches the wall here. It is given a speed of 12 towards the wall along x,
    // and Reflect is called directly with the wall as the object struck.
    previous.value = {12, 0, 0};
    ball->GetComponent<ReflectComponent>()->Reflect(ball, scene().FindByPath("/Level/Wall"));
    // A bound instead of an exact value leaves room for the speed loss and the randomization
    // configured on the ball.
    EXPECT_LT(ball->GetComponent<Rigidbody>()->velocity().x, -9.0f);
    // No step has run since Reflect, so the cast and the throw must both have happened inside that
    // call.
    EXPECT_EQ(loose->layer(), 9) << "the loose piece is thrown and goes to the trash layer";
    EXPECT_FALSE(scene().FindObjectsOfType<Shard>().empty()) << "the strike shows";

    StepPhysics(1);
    EXPECT_FALSE(brick1) << "broken at once";
    EXPECT_TRUE(brick2) << "marked, breaking after its delay";
    EXPECT_TRUE(flag.gameObject().GetComponent<FlagComponent>()->IsMoving())
        << "the first lost brick raises the flag";
    // One brick is still standing, so the container is not cleared and the gate must not have
    // moved.
    EXPECT_FLOAT_EQ(gate.position().y, 1.0f);

    StepPhysics(15);  // 0.3 s
    EXPECT_FALSE(brick2);
    // The gate is under way but cannot have finished: only 0.32 s have passed since the rebound,
    // and the second brick's delay took 0.2 s of them.
    EXPECT_LT(gate.position().y, 1.0f) << "the cleared wall opens the gate";
    StepPhysics(40);
    EXPECT_FLOAT_EQ(flag.position().y, 3.0f);
    // A gate closed at height 1 opens to -1 - 1 = -2.
    EXPECT_FLOAT_EQ(gate.position().y, -2.0f);
    EXPECT_LT(math::Angle(pivot.rotation(), math::FromEulerDegrees({0, 0, -45})), 0.01f)
        << "the opened gate turned the lever on";
}

}  // namespace
}  // namespace tether::game
