// Checks every file under content/ without creating anything (no window, no GL).
// What a file is follows from its folder:
//   project.yaml                   project settings
//   scenes/, sandbox/              scenes ("objects: [...]")
//   templates/, levels/, ui/       templates (one object)
//   other folders                  the check registered for the folder, or YAML syntax only
// A YAML file elsewhere may say "kind: scene" or "kind: template" at its top. Files that
// are not YAML (fonts, images) are left alone unless their folder has a check (sounds).
#pragma once

#include "engine/core/Project.h"
#include "engine/data/ContentSource.h"
#include "engine/data/DataError.h"

#include <functional>
#include <string>
#include <string_view>

namespace tether::data {

enum class ContentKind { Project, Scene, Template, Other, NotYaml };

/// The kind of a content file from its path (and its text, for the "kind:" key).
ContentKind KindOfContent(const std::string& path, std::string_view text);

/// A check for the files of one folder ("animations"), added by the layer that reads them.
using ContentCheck = std::function<void(const std::string& path, std::string_view text,
                                        const ProjectSettings& project, DataErrors& errors)>;
void RegisterContentCheck(const std::string& folder, ContentCheck check);

/// Checks one file as its kind asks.
void ValidateContentFile(const ContentSource& content, const std::string& path,
                         const ProjectSettings& project, DataErrors& errors);
/// Checks every file; the errors of all of them, each once.
DataErrors ValidateContent(const ContentSource& content);

}  // namespace tether::data
