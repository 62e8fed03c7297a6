// Plays sounds for its object: `Play` (its own clip) and `PlayOneShot` (any clip) are wired
// from level data like any listener, or called from code. As music it starts its clip as the
// run's music loop while it is enabled.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"

#include <string>

namespace tether {

class AudioSystem;

class AudioSource : public Component {
public:
    TETHER_BINDING(AudioSource);

    /// Plays `_clip` (or, as music, starts it as the music loop).
    void Play();
    /// Plays `clip` once at this source's volume.
    void PlayOneShot(AssetRef clip);
    /// Plays a sound by its content path, `volumeScale` times this source's volume.
    void PlayOneShot(const std::string& clip, float volumeScale = 1.0f);
    /// Ends what this source plays.
    void Stop();

    bool PartOfStateHash() const override { return false; }

    /// The sound this source plays ("sounds/gate.yaml").
    AssetRef _clip;
    /// Level of this source's plays, 0-1, times the sound's own.
    float _volume = 1.0f;
    /// Plays `_clip` whenever the source is enabled (a screen shown, an object activated).
    bool _playOnEnable = false;
    /// Real seconds from being enabled to that play.
    float _delay = 0.0f;
    /// `_clip` is a music loop: it plays while this source is enabled.
    bool _music = false;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    AudioSystem* audio() const;
    float _waiting = -1.0f;  // real seconds left before a delayed play; below 0 none
};

}  // namespace tether
