/*
 * Turns failed engine assertions into test failures, and gives each test its own engine to fill
 * with objects and step by frames.
 */
#include "tests/support/Fixture.h"

#include "engine/core/Assert.h"

#include <cmath>

namespace tether::test {

namespace {
// The global instance installs the handler during static initialization, before any test runs.
struct AssertInstaller {
    AssertInstaller() {
        SetAssertHandler([](const char* expr, const std::string& msg, const char* file, int line) {
            ADD_FAILURE_AT(file, line) << "engine assertion failed: " << expr << ": " << msg;
        });
    }
} gInstaller;
}  // namespace

EngineFixture::EngineFixture() : _engine(std::make_unique<Engine>()) {}
EngineFixture::~EngineFixture() = default;

GameObject& EngineFixture::Create(std::string name, GameObject* parent) {
    return scene().CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
}

void EngineFixture::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) _engine->Frame(dt);
}

void EngineFixture::StepSeconds(float seconds, float dt) {
    // Rounds up to whole frames; subtracting 1e-4 keeps a quotient like 60.00001 at 60 instead of
    // 61.
    Step(static_cast<int>(std::ceil(seconds / dt - 1e-4f)), dt);
}

}  // namespace tether::test
