// A plain context for behaviour tests: an engine with a scene, frames stepped with a fixed dt.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tether::test {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;

    Engine& engine() { return *_engine; }
    Scene& scene() { return _engine->scene(); }
    GameObject& Create(std::string name, GameObject* parent = nullptr);
    /// Runs `frames` frames of `dt` seconds each.
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    /// Runs frames until `seconds` of real time have passed.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

    std::unique_ptr<Engine> _engine;
};

}  // namespace tether::test
