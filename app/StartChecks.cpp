// The game's whole-content rules. The start scene either is the game scene or holds the
// AppManager that loads it by name; the game scene holds a GameManager whose main levels
// never run out (tutorials may be none: play then begins with the first main level).
#include "app/StartChecks.h"

#include "app/LevelWinCheck.h"

#include "engine/data/ContentValidator.h"
#include "engine/data/TreeReader.h"
#include "game/core/AppManager.h"
#include "game/core/GameManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"

#include <any>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace tether::app {
namespace {

const data::ComponentDesc* FindComponent(const std::vector<data::ObjectDesc>& objects,
                                         std::type_index type) {
    for (const data::ObjectDesc& o : objects) {
        for (const data::ComponentDesc& c : o.components)
            if (c.type && c.type->type == type) return &c;
        if (auto* c = FindComponent(o.children, type)) return c;
    }
    return nullptr;
}

const data::ObjectDesc* FindObject(const std::vector<data::ObjectDesc>& objects,
                                   const std::string& name) {
    for (const data::ObjectDesc& o : objects) {
        if (o.name == name) return &o;
        if (auto* found = FindObject(o.children, name)) return found;
    }
    return nullptr;
}

const data::LevelValue* FieldOf(const data::ComponentDesc& c, const std::string& name) {
    for (const data::FieldValue& f : c.fields)
        if (f.field && f.field->name == name) return &f.value;
    return nullptr;
}

/// The scene's objects; nothing, with its errors, when the scene or a screen or template it
/// is built from is refused: the game would stop at a scene that never comes, or one whose
/// parts are missing. The errors are the ones --validate reports for those files.
std::optional<std::vector<data::ObjectDesc>> ReadScene(const data::ContentSource& content,
                                                        const ProjectSettings& project,
                                                        const std::string& path,
                                                        data::DataErrors& errors) {
    auto text = content.Read(path);
    if (!text) {
        errors.push_back({path, 1, 1, "cannot read the file: " + content.WhyUnreadable(path)});
        return std::nullopt;
    }
    data::DataErrors reading;  // the same errors come again from the file checks below
    data::Diagnostics diag(reading);
    data::TemplateCache cache;
    data::TreeReader reader(project, content, diag, cache);
    auto objects = reader.ReadScene(*text, path);
    data::DataErrors found;
    data::ValidateContentFile(content, path, project, found);
    for (const auto& [file, read] : cache.templates)
        data::ValidateContentFile(content, file, project, found);
    if (found.empty()) found = std::move(reading);
    // A screen's mistake is found in its own file and again where the scene places it.
    std::set<std::string> seen;
    for (auto& e : found)
        if (seen.insert(e.ToString()).second) errors.push_back(std::move(e));
    if (!seen.empty()) return std::nullopt;
    return objects;
}

void CheckGameScene(const data::ContentSource& content, const ProjectSettings& project,
                    const std::string& path, const std::vector<data::ObjectDesc>& objects,
                    data::DataErrors& errors) {
    const data::ComponentDesc* gm = FindComponent(objects, typeid(game::GameManager));
    if (!gm) {
        errors.push_back({path, 1, 1,
                          "the game scene holds no GameManager: there would be no level to play"});
        return;
    }
    const data::LevelValue* levels = FieldOf(*gm, "_listLevels");
    if (!levels || levels->items.empty())
        errors.push_back(
            data::ErrorAt(levels ? levels->where : gm->where, path,
                          "the GameManager's _listLevels is empty: after the tutorials "
                          "the game would have no level to play"));
    // Play starts with the start screen's button: without one wired to something, the game
    // would sit on its start screen.
    const data::ObjectDesc* start = FindObject(objects, "StartButton");
    const data::ComponentDesc* button = nullptr;
    if (start)
        for (const data::ComponentDesc& c : start->components)
            if (c.type && c.type->type == typeid(Button)) button = &c;
    const data::LevelValue* onClick = button ? FieldOf(*button, "onClick") : nullptr;
    if (!start)
        errors.push_back(
            {path, 1, 1, "the game scene holds no StartButton: no level could be started"});
    else if (!start->active || !onClick || onClick->listeners.empty())
        errors.push_back(data::ErrorAt(start->where, path,
                                       "the StartButton must be active and a Button whose onClick "
                                       "calls something: no level could be started"));
    (void)content;
    (void)project;
}

void CheckStart(const data::ContentSource& content, const ProjectSettings& project,
                const std::string& startScene, data::DataErrors& errors) {
    const std::string start = "scenes/" + startScene + ".yaml";
    auto objects = ReadScene(content, project, start, errors);
    if (!objects) return;
    if (FindComponent(*objects, typeid(game::GameManager))) {
        CheckGameScene(content, project, start, *objects, errors);
        return;
    }
    const data::ComponentDesc* app = FindComponent(*objects, typeid(game::AppManager));
    if (!app) {
        errors.push_back({start, 1, 1,
                          "the start scene holds neither an AppManager to load the game scene "
                          "nor a GameManager"});
        return;
    }
    const data::LevelValue* name = FieldOf(*app, "_gameEntrySceneName");
    const std::string* scene =
        name ? std::any_cast<std::string>(&name->plain) : nullptr;
    if (!scene || scene->empty()) {
        errors.push_back(
            data::ErrorAt(app->where, start,
                          "the AppManager's _gameEntrySceneName is empty: it names the "
                          "game scene to load"));
        return;
    }
    const std::string game = "scenes/" + *scene + ".yaml";
    if (!content.Exists(game)) {
        errors.push_back(data::ErrorAt(
            name->where, start,
            "_gameEntrySceneName names the scene \"" + *scene + "\", but " + game + " is missing"));
        return;
    }
    auto gameObjects = ReadScene(content, project, game, errors);
    if (!gameObjects) return;
    CheckGameScene(content, project, game, *gameObjects, errors);
}

/// Every font file under fonts/ must be one the screen layer can draw with.
void CheckFontFile(const std::string& path, std::string_view bytes, const ProjectSettings&,
                   data::DataErrors& errors) {
    if (!path.ends_with(".ttf") && !path.ends_with(".otf")) return;  // the licence, notes
    std::vector<unsigned char> ttf(bytes.begin(), bytes.end());
    if (std::string problem = Font::Problem(ttf); !problem.empty())
        errors.push_back({path, 1, 1, "the font " + problem});
}

/// The screen layer draws every text without a font of its own in DejaVu Sans, which the
/// game carries under fonts/ (a phone has no system fonts to fall back on).
void CheckShippedFonts(const data::ContentSource& content, const ProjectSettings&,
                       const std::string&, data::DataErrors& errors) {
    for (const char* path : {Font::kDefaultRegular, Font::kDefaultBold})
        if (!content.Exists(path))
            errors.push_back({path, 1, 1,
                              "missing: the game draws its text with this font; "
                              "tools/subset-fonts.sh makes DejaVuSans.ttf and "
                              "DejaVuSans-Bold.ttf in content/fonts/ again (" +
                                  content.WhyUnreadable(path) + ")"});
}

}  // namespace

void RegisterStartChecks() {
    data::RegisterContentRule("game start", CheckStart);
    data::RegisterContentRule("shipped fonts", CheckShippedFonts);
    data::RegisterContentCheck("fonts", CheckFontFile);
    data::RegisterValidationRule("levels can be won", CheckLevelsCanBeWon);
}

}  // namespace tether::app
