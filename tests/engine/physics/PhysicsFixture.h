// A scene with a physics world and helpers that build common bodies, plus a listener that
// records the contacts its object receives.
#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/Fixture.h"

#include <string>
#include <vector>

namespace tether::test {

/// Records every contact callback as a line ("enter Wall", "exit Ball", "hit Ball").
class ContactRecorder : public Component, public ContactListener {
public:
    void OnTriggerEnter(Collider& other) override {
        log.push_back("enter " + other.gameObject().name());
    }
    void OnTriggerExit(Collider& other) override {
        log.push_back("exit " + other.gameObject().name());
    }
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("hit " + c.gameObject->name());
        last = c;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : log) n += l == line;
        return n;
    }
    std::vector<std::string> log;
    Collision last;
};

class PhysicsFixture : public EngineFixture {
protected:
    PhysicsFixture() { world = &PhysicsWorld::Install(engine()); }

    /// A static box (no rigid body).
    GameObject& StaticBox(const std::string& name, const Vec3& position, const Vec3& size) {
        GameObject& o = Create(name);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }
    /// A dynamic sphere with a rigid body.
    GameObject& Ball(const std::string& name, const Vec3& position, float radius = 0.5f) {
        GameObject& o = Create(name);
        o.transform().SetPosition(position);
        o.AddComponent<SphereCollider>().SetRadius(radius);
        o.AddComponent<Rigidbody>();
        return o;
    }
    /// One fixed step of the default 0.02 s.
    void FixedSteps(int n = 1) { Step(n, engine().time().fixedDeltaTime); }

    PhysicsWorld* world = nullptr;
};

}  // namespace tether::test
