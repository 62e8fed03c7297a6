// inotify: folders are watched rather than files, because editors often replace a file
// (write a new one, rename it over the old), which would end a watch on the old file.
#include "engine/platform/InotifyFileWatcher.h"

#include "engine/core/Log.h"

#include <filesystem>

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#endif

namespace tether {

namespace {
// Reports which of a set of files changed by matching the names in folder events against stored
// absolute paths. Watch replaces the whole set and registers the parent folders; Drain turns
// waiting events into paths in _changed; TakeChanges drains, picks out the watched files and drops
// the rest. The match compares plain strings, so this function gives the watched paths one
// absolute, normalised form, or returns the path as given when that fails. Nothing runs in the
// background: events wait in the kernel until Drain reads them.
std::string Absolute(const std::string& path) {
    std::error_code ec;
    auto p = std::filesystem::absolute(path, ec).lexically_normal();
    return ec ? path : p.string();
}
}  // namespace

#if defined(__linux__)

InotifyFileWatcher::InotifyFileWatcher() : _fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (_fd < 0) Log::Warning("file watching: inotify is not available (errno ", errno, ")");
}

InotifyFileWatcher::~InotifyFileWatcher() {
    if (_fd >= 0) close(_fd);
}

void InotifyFileWatcher::Forget() {
    for (const auto& [wd, folder] : _folders) inotify_rm_watch(_fd, wd);
    _folders.clear();
}

bool InotifyFileWatcher::Watch(const std::vector<std::string>& files) {
    if (_fd < 0) return false;
    Drain();  // changes of files still watched stay reported
    // Has to come after Drain, which needs _folders to turn the descriptors of waiting events back
    // into paths.
    Forget();
    _files.clear();
    // A set, so files that share a folder share one watch.
    std::set<std::string> folders;
    for (const std::string& f : files) {
        std::string abs = Absolute(f);
        _files.push_back(abs);
        folders.insert(std::filesystem::path(abs).parent_path().string());
    }
    bool ok = true;
    // IN_CLOSE_WRITE sees a file saved in place and IN_MOVED_TO one renamed over it; deleting a
    // file or moving it away counts as a change too.
    const uint32_t mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM;
    for (const std::string& folder : folders) {
        int wd = inotify_add_watch(_fd, folder.c_str(), mask);
        if (wd < 0) {
            Log::Warning("file watching: cannot watch ", folder, " (errno ", errno, ")");
            // One failed folder makes the result false, but the remaining folders are still
            // watched.
            ok = false;
            continue;
        }
        _folders[wd] = folder;
    }
    std::set<std::string> keep(_files.begin(), _files.end());
    for (auto it = _changed.begin(); it != _changed.end();)
        it = keep.count(*it) ? std::next(it) : _changed.erase(it);
    return ok;
}

void InotifyFileWatcher::Drain() {
    if (_fd < 0) return;
    // Aligned because events are read in place through a cast pointer, and large enough for 16
    // events with names of the greatest length.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        ssize_t n = read(_fd, buffer, sizeof buffer);
        if (n <= 0) return;  // EAGAIN: nothing more for now
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events vary in size: len counts the name with its padding, so the step to the next
            // one is taken before any continue.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            auto folder = _folders.find(e->wd);
            // Skips events of folders dropped by Forget, and events without a name, which concern
            // the folder itself.
            if (folder == _folders.end() || e->len == 0) continue;
            _changed.insert((std::filesystem::path(folder->second) / e->name).string());
        }
    }
}

std::vector<std::string> InotifyFileWatcher::TakeChanges() {
    Drain();
    std::vector<std::string> out;
    // Walking _files gives the order of Watch; erasing each match means a file listed twice is
    // still reported once.
    for (const std::string& f : _files)
        if (_changed.erase(f)) out.push_back(f);
    _changed.clear();  // other files of the watched folders are of no interest
    return out;
}

#else

InotifyFileWatcher::InotifyFileWatcher() = default;
InotifyFileWatcher::~InotifyFileWatcher() = default;
void InotifyFileWatcher::Forget() {}
void InotifyFileWatcher::Drain() {}
bool InotifyFileWatcher::Watch(const std::vector<std::string>&) {
    Log::Warning("file watching is not available on this platform");
    return false;
}
std::vector<std::string> InotifyFileWatcher::TakeChanges() {
    return {};
}

#endif

std::unique_ptr<FileWatcher> FileWatcher::ForThisPlatform() {
    return std::make_unique<InotifyFileWatcher>();
}

}  // namespace tether
