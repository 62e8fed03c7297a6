// A component that writes each lifecycle callback it receives to a shared log, so tests can
// compare the exact order of a frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

#include <string>
#include <vector>

namespace tether::test {

using CallList = std::vector<std::string>;

struct CallLog : Component {
    CallLog(CallList& log, std::string id) : log(&log), id(std::move(id)) {}
    CallList* log;
    std::string id;
    void Record(const char* what) const { log->push_back(id + "." + what); }
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
};

/// An engine system that logs its hooks, to place input, physics and render in the frame.
struct SystemLog : EngineSystem {
    explicit SystemLog(CallList& log) : log(&log) {}
    CallList* log;
    void Input(Engine&) override { log->push_back("Input"); }
    void FixedStep(Engine&) override { log->push_back("Physics"); }
    void Render(Engine&) override { log->push_back("Render"); }
};

}  // namespace tether::test
