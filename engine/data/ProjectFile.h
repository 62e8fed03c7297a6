// content/project.yaml: layer names, tags, which layers do not collide, the fixed step,
// gravity, whether queries hit triggers, and the screen's reference size.
#pragma once

#include "engine/core/Project.h"
#include "engine/data/ContentSource.h"
#include "engine/data/DataError.h"

#include <string>
#include <string_view>

namespace tether::data {

/// Reads project settings from text; on refusal `out` is left as it was.
bool ReadProjectSettings(std::string_view text, const std::string& file, ProjectSettings& out,
                         DataErrors& errors);
/// Reads "project.yaml" of a content source; a missing file keeps the defaults.
bool LoadProjectSettings(const ContentSource& content, ProjectSettings& out, DataErrors& errors);

}  // namespace tether::data
