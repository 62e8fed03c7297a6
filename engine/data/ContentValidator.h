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
#include <optional>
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

/// A check over the content as a whole, from the scene the game starts with (what it
/// loads, what must be in it); added by the layer that knows what the game needs.
using ContentRule = std::function<void(const ContentSource& content, const ProjectSettings& project,
                                       const std::string& startScene, DataErrors& errors)>;
void RegisterContentRule(const std::string& name, ContentRule rule);
/// A whole-content check that only ValidateContent runs, never the start: for files the game
/// reads later (a level when it is played), where checking at start would only cost time.
void RegisterValidationRule(const std::string& name, ContentRule rule);

/// The one error for content without project.yaml, or nothing when it is there: without
/// it every layer and tag name would be refused, so nothing else is worth checking.
std::optional<DataError> MissingProjectFile(const ContentSource& content);

/// What the game needs to start and play: the start scene (content/scenes/<startScene>.yaml)
/// and every registered rule. The game refuses to start on these errors, and the validator
/// reports the same ones.
DataErrors CheckStartable(const ContentSource& content, const ProjectSettings& project,
                          const std::string& startScene);

/// Checks one file as its kind asks.
void ValidateContentFile(const ContentSource& content, const std::string& path,
                         const ProjectSettings& project, DataErrors& errors);
/// Checks every file, then what the game needs to start from `startScene`; the errors of
/// all of them, each once.
DataErrors ValidateContent(const ContentSource& content, const std::string& startScene = "entry");

}  // namespace tether::data
