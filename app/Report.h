// The JSON summary a run writes at exit (--report).
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace tether {
class Engine;
}

namespace tether::app {

/// Frames run and the scene-state hash; other layers add their fields to `extra`.
nlohmann::json MakeReport(Engine& engine, const nlohmann::json& extra = {});
bool WriteReport(const std::string& path, const nlohmann::json& report);

}  // namespace tether::app
