// The Linux file watcher: one inotify instance watching the folders of the watched files,
// read without blocking, so a save through a temporary file and a rename is seen too.
#pragma once

#include "engine/platform/FileWatcher.h"

#include <map>
#include <set>

namespace tether {

class InotifyFileWatcher : public FileWatcher {
public:
    InotifyFileWatcher();
    ~InotifyFileWatcher() override;
    InotifyFileWatcher(const InotifyFileWatcher&) = delete;
    InotifyFileWatcher& operator=(const InotifyFileWatcher&) = delete;

    bool Watch(const std::vector<std::string>& files) override;
    std::vector<std::string> TakeChanges() override;

private:
    void Drain();
    void Forget();

    int _fd = -1;
    std::vector<std::string> _files;      // in the order given, as absolute paths
    std::map<int, std::string> _folders;  // watch descriptor to folder
    std::set<std::string> _changed;
};

}  // namespace tether
