/*
 * Checks content files and gathers what is wrong as a list of errors, without creating scene
 * objects. KindOfContent sorts a file by path, or failing that by its own "kind" key, and
 * ValidateContentFile runs the matching reader on it. Code elsewhere adds folder checks and named
 * rules through the Register functions, which must run before the validation that is to use them.
 * ValidateContent ties this together: project settings first, as the other files are checked
 * against them, then each file, the start checks and the validation rules.
 */
#include "engine/data/ContentValidator.h"

#include "engine/data/ProjectFile.h"
#include "engine/data/RefResolver.h"
#include "engine/data/TreeReader.h"
#include "engine/data/YamlRead.h"

#include <map>
#include <set>

namespace tether::data {
namespace {
// Built on first use, so registering from another file's static initialiser works whatever the
// initialisation order. The key is a top folder; registering the same key again replaces the
// earlier check.
std::map<std::string, ContentCheck>& Checks() {
    static std::map<std::string, ContentCheck> checks;
    return checks;
}

// Run by CheckStartable, and so by ValidateContent too, in name order because the map is sorted.
std::map<std::string, ContentRule>& Rules() {
    static std::map<std::string, ContentRule> rules;
    return rules;
}

// Run only by ValidateContent, after the start checks; CheckStartable alone does not reach these.
std::map<std::string, ContentRule>& ValidationRules() {
    static std::map<std::string, ContentRule> rules;
    return rules;
}

// "levels/a/b.yaml" gives "levels"; a file directly under the content root gives an empty name.
std::string TopFolder(const std::string& path) {
    auto slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsYaml(const std::string& path) {
    return path.ends_with(".yaml") || path.ends_with(".yml");
}
}  // namespace

void RegisterContentRule(const std::string& name, ContentRule rule) {
    Rules()[name] = std::move(rule);
}

void RegisterValidationRule(const std::string& name, ContentRule rule) {
    ValidationRules()[name] = std::move(rule);
}

std::optional<DataError> MissingProjectFile(const ContentSource& content) {
    if (content.Exists("project.yaml")) return std::nullopt;
    return DataError{"project.yaml", 1, 1,
                     "missing: the content folder needs project.yaml, which names the layers, "
                     "tags and physics settings every other file uses (" +
                         content.WhyUnreadable("project.yaml") + ")"};
}

DataErrors CheckStartable(const ContentSource& content, const ProjectSettings& project,
                          const std::string& startScene) {
    DataErrors errors;
    const std::string path = "scenes/" + startScene + ".yaml";
    if (!content.Exists(path)) {
        errors.push_back({path, 1, 1,
                          "missing: the game starts with the scene \"" + startScene + "\" (" +
                              content.WhyUnreadable(path) + ")"});
        // Returning here lets the rules below count on the start scene's file existing. Only its
        // existence is checked, not its contents.
        return errors;
    }
    for (auto& [name, rule] : Rules()) rule(content, project, startScene, errors);
    return errors;
}

void RegisterContentCheck(const std::string& folder, ContentCheck check) {
    Checks()[folder] = std::move(check);
}

// The order of tests decides: the project file first, then the folder, and only then a declared
// "kind". A file in levels/ that says "kind: scene" is therefore still a template.
ContentKind KindOfContent(const std::string& path, std::string_view text) {
    if (!IsYaml(path)) return ContentKind::NotYaml;
    if (path == "project.yaml") return ContentKind::Project;
    const std::string folder = TopFolder(path);
    if (folder == "scenes" || folder == "sandbox") return ContentKind::Scene;
    if (folder == "templates" || folder == "levels" || folder == "ui") return ContentKind::Template;
    // Elsewhere a file may declare itself with a top-level "kind".
    DataErrors ignored;
    // Parse errors are dropped here because this step only classifies. A file that does not parse
    // falls through to Other, unless its folder has already settled the kind.
    Diagnostics diag(ignored);
    if (auto doc = ParseYaml(text, nullptr, diag); doc && doc->IsMap())
        for (auto it = doc->begin(); it != doc->end(); ++it) {
            if (!it->first.IsScalar() || it->first.Scalar() != "kind" || !it->second.IsScalar())
                continue;
            if (it->second.Scalar() == "scene") return ContentKind::Scene;
            if (it->second.Scalar() == "template") return ContentKind::Template;
        }
    return ContentKind::Other;
}

void ValidateContentFile(const ContentSource& content, const std::string& path,
                         const ProjectSettings& project, DataErrors& errors) {
    auto text = content.Read(path);
    if (!text) {
        errors.push_back({path, 1, 1, "cannot read the file: " + content.WhyUnreadable(path)});
        return;
    }
    Diagnostics diag(errors);
    // The cache lasts for one call, so nothing read for one file carries over to the next.
    TemplateCache cache;
    switch (KindOfContent(path, *text)) {
        case ContentKind::NotYaml: {
            // Recordings and the like: checked when their folder's layer knows them.
            auto it = Checks().find(TopFolder(path));
            // A file whose folder has no registered check passes without an error.
            if (it != Checks().end()) it->second(path, *text, project, errors);
            return;
        }
        case ContentKind::Project: {
            // Read into a scratch object, so the settings the caller passed in stay untouched;
            // only the errors are kept.
            ProjectSettings p;
            ReadProjectSettings(*text, path, p, errors);
            return;
        }
        case ContentKind::Scene: {
            TreeReader reader(project, content, diag, cache);
            auto roots = reader.ReadScene(*text, path);
            // Without a tree there is nothing to link or resolve; the diagnostics given to the
            // reader write into the caller's error list.
            if (!roots) return;
            LinkParents(*roots);
            RefResolver(*roots, Placement{}, diag).ResolveAll();
            return;
        }
        case ContentKind::Template: {
            TreeReader reader(project, content, diag, cache);
            auto root = reader.ReadTemplateText(*text, path);
            if (!root) return;
            // Linking and resolving work on a list of roots, so the single root is moved into one
            // first and linked only once it is in place.
            std::vector<ObjectDesc> roots{std::move(*root)};
            LinkParents(roots);
            RefResolver(roots, Placement{nullptr, nullptr, true, {}}, diag).ResolveAll();
            return;
        }
        case ContentKind::Other: {
            auto it = Checks().find(TopFolder(path));
            // A registered check takes over the file entirely, parsing included; without one, the
            // file only has to be readable YAML.
            if (it != Checks().end())
                it->second(path, *text, project, errors);
            else
                ParseYaml(*text, InternFileName(path), diag);
            return;
        }
    }
}

DataErrors ValidateContent(const ContentSource& content, const std::string& startScene) {
    DataErrors all;
    // Stops at this single error, since checking other files without the project's layers and tags
    // would only bury it under follow-on errors.
    if (auto missing = MissingProjectFile(content)) return {*missing};
    ProjectSettings project;
    LoadProjectSettings(content, project, all);
    for (const std::string& path : content.List()) {
        // LoadProjectSettings has already read it into the same error list.
        if (path == "project.yaml") continue;
        ValidateContentFile(content, path, project, all);
    }
    for (auto& e : CheckStartable(content, project, startScene)) all.push_back(std::move(e));
    for (auto& [name, rule] : ValidationRules()) rule(content, project, startScene, all);
    // A template refused in one file is reported by each file that uses it: keep one of each.
    DataErrors unique;
    std::set<std::string> seen;
    // Errors count as equal when their full text matches. The first of each stays in its place, so
    // A, B, A comes out as A, B.
    for (auto& e : all)
        if (seen.insert(e.ToString()).second) unique.push_back(e);
    return unique;
}

}  // namespace tether::data
