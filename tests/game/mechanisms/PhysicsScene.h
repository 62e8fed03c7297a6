// A scene with a physics world and quick builders for the bodies these tests throw around.
#pragma once

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/gameplay/player/IPreviousVelocityProvider.h"
#include "tests/support/Fixture.h"

#include <string>

namespace tether::test {

/// Stands in for the ball's flight manager: reports whatever velocity the test sets.
class FixedPreviousVelocity : public Component, public game::IPreviousVelocityProvider {
public:
    Vec3 PreviousFrameVelocity() const override { return value; }
    Vec3 value{0.0f};
};

class PhysicsScene : public EngineFixture {
protected:
    PhysicsScene() {
        engine().project().layerNames[8] = "Debris";
        engine().project().layerNames[9] = "Trash";
        engine().project().layerNames[10] = "Wall";
        engine().project().tags.push_back("Debris");
        PhysicsWorld::Install(engine());
    }
    // The scene goes before the members its listeners write to.
    void TearDown() override { _engine.reset(); }

    /// A static box (no rigid body) of `size` centred at `at`.
    GameObject& StaticBox(std::string name, Vec3 at, Vec3 size, int layer = 0) {
        GameObject& go = Create(std::move(name));
        go.SetLayer(layer);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>().SetSize(size);
        return go;
    }
    /// A dynamic unit-mass cube without gravity, so only what the test does moves it.
    Rigidbody& Body(std::string name, Vec3 at, int layer = 0, std::string tag = "Untagged") {
        GameObject& go = Create(std::move(name));
        go.SetLayer(layer);
        go.SetTag(std::move(tag));
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>().SetSize(Vec3(0.5f));
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetAngularDrag(0.0f);
        return rb;
    }
    /// One fixed step per frame.
    void StepPhysics(int frames = 1) { Step(frames, engine().time().fixedDeltaTime); }
};

}  // namespace tether::test
