// Following the shown level's files: the watch set, the reload, and the error banner.
#include "app/LevelWatch.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/LevelLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

#include <filesystem>
#include <sstream>

namespace tether::app {

namespace {
// The banner's text is broken into lines of about this many characters.
constexpr std::size_t kLineLength = 46;

// Breaks each line between words. At column 40 a word of 5 fits (40 + 1 + 5 = 46), while a word of
// 6 would reach 47 and moves to a new line, indented by two, which is why the column restarts at
// 2. A word longer than the limit stays whole, as on a line of its own. Runs of blanks shrink to
// one space.
std::string Wrapped(const std::string& text) {
    std::ostringstream out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::size_t column = 0;
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            if (column > 0 && column + 1 + word.size() > kLineLength) {
                out << "\n  ";
                column = 2;
            } else if (column > 0) {
                out << ' ';
                ++column;
            }
            out << word;
            column += word.size();
        }
        out << '\n';
    }
    return out.str();
}
}  // namespace

// The engine and the loader are held by reference and must outlive this object; Host declares its
// LevelWatch after both, so it is destroyed before them. The watcher may be null: the shown level
// is still followed, but BeforeFrame then never reloads it.
LevelWatch::LevelWatch(Engine& engine, data::LevelLoader& loader, std::string contentDir,
                       std::unique_ptr<FileWatcher> watcher)
    : _engine(engine), _loader(loader), _contentDir(std::move(contentDir)),
      _watcher(std::move(watcher)) {}

LevelWatch::~LevelWatch() = default;

void LevelWatch::WatchFiles(const std::vector<std::string>& files) {
    // Stored before the test for a watcher, so files() is right even when nothing can be watched.
    // The list keeps content paths; only the watcher gets them joined to the content folder.
    _files = files;
    if (!_watcher) return;
    std::vector<std::string> onDisk;
    for (const std::string& f : files)
        onDisk.push_back((std::filesystem::path(_contentDir) / f).string());
    _watcher->Watch(onDisk);
}

// Compares the level the game shows with the one followed last. A different one only changes the
// watch set and returns, since the game has just loaded it itself; file changes are looked at from
// the next call on. Without a game manager the name is empty, which ends the watching.
void LevelWatch::BeforeFrame() {
    game::GameManager* gm = game::GameManager::Instance();
    const std::string shown = gm ? gm->CurrentLevelFile() : std::string();
    if (shown != _level) {
        // Another level is shown (the game moved on): follow its files from now on.
        _level = shown;
        _error.clear();
        HideError();
        if (shown.empty()) {
            WatchFiles({});
        } else if (auto files = _loader.Recheck(shown)) {
            WatchFiles(*files);
        } else {
            // The level file does not read, so the templates it uses are not known; watching the
            // file itself is enough to notice its next edit.
            WatchFiles({shown});
        }
        return;
    }
    // The changes are taken last, so they are not asked for while no level is shown.
    if (_watcher && !_level.empty() && !_watcher->TakeChanges().empty()) Reload();
}

bool LevelWatch::Reload() {
    game::GameManager* gm = game::GameManager::Instance();
    if (!gm || gm->CurrentLevelFile().empty()) return false;
    _level = gm->CurrentLevelFile();
    // The files are checked before the running level is touched, so a half-saved or broken edit
    // costs nothing but a message.
    auto files = _loader.Recheck(_level);
    if (!files) {
        // Keep playing what runs, and keep watching what it was made of plus the level file,
        // so the fix is noticed.
        _error = data::FormatErrors(_loader.errors());
        std::vector<std::string> keep = _files;
        // Puts the level file first without listing it twice. The list can be empty when Reload is
        // called before BeforeFrame has followed a level.
        if (keep.empty() || keep.front() != _level) keep.insert(keep.begin(), _level);
        WatchFiles(keep);
        ShowError(_error);
        Log::Warning("--watch: ", _level, " does not read; the running level stays");
        return false;
    }
    // The watch set is renewed before the level is replaced, so a template added by this edit is
    // followed even if the game does not reload.
    WatchFiles(*files);
    _error.clear();
    HideError();
    if (!gm->ReloadLevel()) return false;
    // Read again after the reload, so that the next BeforeFrame does not take the result for a
    // move to another level.
    _level = gm->CurrentLevelFile();
    Log::Info("--watch: reloaded ", _level);
    return true;
}

void LevelWatch::ShowError(const std::string& text) {
    // The banner is built on the first error and kept in _banner; later errors find it there and
    // only replace its text.
    GameObject* banner = _banner.Get();
    Scene& scene = _engine.scene();
    if (!banner) {
        // Drawn over every screen, in the upper half where nothing is tapped.
        Scene::Build build(scene);
        banner = &scene.CreateObject("WatchError");
        banner->SetPersistent(true);
        auto& root = banner->AddComponent<RectTransform>();
        root.SetAnchors({0, 0}, {1, 1});
        root.SetSizeDelta({0, 0});
        banner->AddComponent<Canvas>().SetSortOrder(1000);
        GameObject& panel = scene.CreateObject("Panel", &banner->transform());
        auto& rect = panel.AddComponent<RectTransform>();
        rect.SetAnchors({0.03f, 0.55f}, {0.97f, 0.95f});
        rect.SetSizeDelta({0, 0});
        auto& image = panel.AddComponent<Image>();
        image.SetColor(Color{0.12f, 0.16f, 0.23f, 0.92f});
        image.SetCornerRadius(24);
        image.SetRaycastTarget(false);
        GameObject& label = scene.CreateObject("Text", &panel.transform());
        auto& labelRect = label.AddComponent<RectTransform>();
        labelRect.SetAnchors({0, 0}, {1, 1});
        labelRect.SetSizeDelta({-48, -48});
        auto& t = label.AddComponent<Text>();
        t.SetFontSize(34);
        t.SetAlignment(TextAlignment::UpperLeft);
        t.SetColor(Color{1.0f, 0.78f, 0.24f, 1.0f});
        t.SetRaycastTarget(false);
        _banner = Ref<GameObject>(banner);
    }
    // The banner may still be hidden by HideError at this point; its text is replaced first and it
    // is shown afterwards, so the old message does not appear again.
    if (Text* t = banner->GetComponentInChildren<Text>(true))
        t->SetText("The level file does not read:\n" + Wrapped(text));
    banner->SetActive(true);
}

// Hides the banner but keeps it for the next error; before the first error there is nothing to do.
void LevelWatch::HideError() {
    if (GameObject* banner = _banner.Get()) banner->SetActive(false);
}

}  // namespace tether::app
