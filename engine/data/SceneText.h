// Building scenes from YAML text, for tests and tools: the objects are added to the
// engine's scene, beside what is there, exactly as a scene file would create them.
//
//   auto made = data::LoadSceneFromString(engine(), R"(
//   objects:
//     - name: Door
//       components: [{type: GateComponent, _transitionTime: 0.5}]
//   )");
//   ASSERT_TRUE(made.ok()) << made.ErrorText();
#pragma once

#include "engine/core/Engine.h"
#include "engine/data/DataError.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tether::data {

struct SceneTextResult {
    std::vector<GameObject*> roots;  // empty when refused
    DataErrors errors;
    bool ok() const { return errors.empty(); }
    std::string ErrorText() const { return FormatErrors(errors); }
};

/// Adds the objects of `yaml` (a scene: "objects: [...]") to the engine's scene. Templates
/// and assets it names come from `files` (content path -> text), else from content/ on disk
/// when `contentDir` is given.
SceneTextResult LoadSceneFromString(Engine& engine, std::string_view yaml,
                                    const std::map<std::string, std::string>& files = {},
                                    const std::string& contentDir = {});

}  // namespace tether::data
