// The recent entries of a record that would otherwise grow for as long as the game runs (what
// a headless run's sound and haptics recorders were asked to play): at least the last `keep`
// are kept, oldest first, and every entry ever added is counted.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace tether {

template <class T>
class RecentLog {
public:
    explicit RecentLog(std::size_t keep = 1024) : _keep(keep > 0 ? keep : 1) {}

    void push_back(T entry) {
        // Dropping the older half at once keeps an add cheap and the entries side by side.
        if (_entries.size() >= 2 * _keep)
            _entries.erase(_entries.begin(),
                           _entries.begin() + static_cast<std::ptrdiff_t>(_entries.size() - _keep));
        _entries.push_back(std::move(entry));
        ++_total;
    }
    void clear() {
        _entries.clear();
        _total = 0;
    }
    /// The kept entries, oldest first: all of them while fewer than `keep` were added.
    const std::vector<T>& entries() const { return _entries; }
    /// Every entry added since the last clear().
    std::size_t total() const { return _total; }
    std::size_t keep() const { return _keep; }

private:
    std::size_t _keep;
    std::vector<T> _entries;
    std::size_t _total = 0;
};

}  // namespace tether
