// Notice of files changed on disk, for reloading what a running game shows (--watch). The
// platform's watcher comes from ForThisPlatform: inotify on Linux, and elsewhere one that
// cannot watch and says so.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tether {

class FileWatcher {
public:
    virtual ~FileWatcher() = default;
    /// Watches exactly these files (paths on disk) from now on; false when they cannot be
    /// watched. A file saved by writing it or by renaming another over it counts as changed.
    virtual bool Watch(const std::vector<std::string>& files) = 0;
    /// The watched files changed since the last call, each once, in the order of Watch.
    virtual std::vector<std::string> TakeChanges() = 0;

    /// The watcher of the platform the game runs on.
    static std::unique_ptr<FileWatcher> ForThisPlatform();
};

}  // namespace tether
