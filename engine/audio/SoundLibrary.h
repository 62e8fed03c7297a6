// The sounds of a run, each read (and, for recipes, rendered) once on first use and kept.
// A file that is refused is reported once and plays as silence.
#pragma once

#include "engine/audio/Sound.h"
#include "engine/data/ContentSource.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tether {

class SoundLibrary {
public:
    /// Whether recipes are rendered into samples, or only measured: a run that is never heard
    /// (headless) needs how long each sound lasts, not how it sounds.
    enum class Samples { Rendered, LengthOnly };
    explicit SoundLibrary(std::unique_ptr<data::ContentSource> content,
                          Samples samples = Samples::Rendered);

    /// The sound at a content path ("sounds/launch.yaml"), or null when it is missing or refused.
    std::shared_ptr<const Sound> Get(const std::string& path);
    /// Reads every sound under sounds/ now, so the first play of each costs nothing.
    void LoadAll();
    /// Reads one sound under sounds/ not read yet, so that a run calling it once a frame has
    /// them all before play without holding any frame long; false once every one is read.
    bool LoadNext();
    /// Sounds read so far (refused ones included).
    std::size_t size() const { return _sounds.size(); }

private:
    std::unique_ptr<data::ContentSource> _content;
    Samples _samples;
    std::map<std::string, std::shared_ptr<const Sound>, std::less<>> _sounds;
    /// The sound files under sounds/, listed at the first LoadNext; those not read yet.
    std::vector<std::string> _unread;
    bool _listed = false;
};

}  // namespace tether
