// The sound of a strike, sized by its blast: a blast event's radius picks the small, medium
// or large sound, a little louder the wider the blast, played through the AudioSource beside it.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Binding.h"
#include "engine/core/Component.h"

#include <vector>

namespace tether::game {

class StrikeSound : public Component {
public:
    TETHER_BINDING(StrikeSound);

    /// Plays the strike for a blast of `radius` (the explosion event's own arguments).
    void Play(const std::vector<GameObject*>& gos, float radius);
    /// The sound a blast of `radius` plays, and its volume scale.
    const AssetRef& SoundFor(float radius) const;
    float VolumeFor(float radius) const;

    bool PartOfStateHash() const override { return false; }

    AssetRef _small;
    AssetRef _medium;
    AssetRef _large;
    /// Blast radius (m) from which the medium sound plays.
    float _mediumFrom = 1.8f;
    /// Blast radius (m) from which the large sound plays; the volume is full from there.
    float _largeFrom = 2.8f;
    /// Plays the sounds; the AudioSource on this object when left out.
    Ref<AudioSource> _source;

protected:
    void Awake() override;
};

}  // namespace tether::game
