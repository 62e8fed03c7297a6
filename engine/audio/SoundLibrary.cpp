// Loading and caching of sounds.
#include "engine/audio/SoundLibrary.h"

#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace tether {

// Reads sounds from the content source on demand and keeps them by path. Get does the reading;
// LoadNext hands it one listed path per call, and LoadAll repeats that until none is left.
SoundLibrary::SoundLibrary(std::unique_ptr<data::ContentSource> content, Samples samples)
    : _content(std::move(content)), _samples(samples) {}

std::shared_ptr<const Sound> SoundLibrary::Get(const std::string& path) {
    if (auto it = _sounds.find(path); it != _sounds.end()) return it->second;
    std::shared_ptr<const Sound> sound;
    auto bytes = _content ? _content->Read(path) : std::nullopt;
    if (!bytes) {
        Log::Error(path, ":1:1: no such sound file under content/");
    } else {
        data::DataErrors errors;
        sound = LoadSoundFile(*bytes, path, errors, _samples == Samples::Rendered);
        for (const auto& e : errors) Log::Error(e.ToString());
    }
    // Null is stored too, so a missing or refused file is neither read nor logged again.
    _sounds.emplace(path, sound);
    return sound;
}

void SoundLibrary::LoadAll() {
    while (LoadNext()) {
    }
}

bool SoundLibrary::LoadNext() {
    if (!_content) return false;
    if (!_listed) {
        _listed = true;
        for (std::string& path : _content->List())
            if (path.starts_with("sounds/")) _unread.push_back(std::move(path));
        // Taken from the back: the first listed is read first.
        std::reverse(_unread.begin(), _unread.end());
    }
    while (!_unread.empty()) {
        std::string path = std::move(_unread.back());
        _unread.pop_back();
        // With a and b listed and a already cached, this call drops a and reads b.
        if (_sounds.count(path)) continue;  // played already
        // The result is ignored: a refused file still returns true, since false would end LoadAll
        // early.
        Get(path);
        return true;
    }
    return false;
}

}  // namespace tether
