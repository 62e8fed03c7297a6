// --watch: the shown level follows its files. A change to the level's file, or to a template
// it is made of, reloads the level in place; a change that no longer reads keeps the running
// level and shows the file:line:column errors on the screen until the files read again.
#pragma once

#include "engine/core/Object.h"
#include "engine/platform/FileWatcher.h"

#include <memory>
#include <string>
#include <vector>

namespace tether {
class Engine;
class GameObject;
namespace data {
class LevelLoader;
}
}  // namespace tether

namespace tether::app {

class LevelWatch {
public:
    LevelWatch(Engine& engine, data::LevelLoader& loader, std::string contentDir,
               std::unique_ptr<FileWatcher> watcher);
    ~LevelWatch();

    /// Follows the level the game shows and reloads it when its files changed; call before
    /// each frame.
    void BeforeFrame();
    /// Reads the shown level's files again and, when they read, replaces the level in place
    /// (the player back at its start, the screens as they are); true when it was replaced.
    bool Reload();

    /// The errors of the last refused reload, one per line; empty once the files read.
    const std::string& error() const { return _error; }
    /// The content paths of the files the shown level is made of (its own first).
    const std::vector<std::string>& files() const { return _files; }

private:
    void WatchFiles(const std::vector<std::string>& files);
    void ShowError(const std::string& text);
    void HideError();

    Engine& _engine;
    data::LevelLoader& _loader;
    std::string _contentDir;
    std::unique_ptr<FileWatcher> _watcher;
    std::string _level;  // the level file followed
    std::vector<std::string> _files;
    std::string _error;
    Ref<GameObject> _banner;  // the error on the screen, while there is one
};

}  // namespace tether::app
