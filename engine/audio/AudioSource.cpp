// The sound component. Without an audio system (tests that install none) it is silent.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace tether {

TETHER_COMPONENT(AudioSource, Component) {
    TETHER_FIELD(_clip);
    TETHER_FIELD(_volume);
    TETHER_FIELD(_playOnEnable);
    TETHER_FIELD(_delay);
    TETHER_FIELD(_music);
    TETHER_OP(Play);
    TETHER_OP_OF(PlayOneShot, void(AssetRef));
    TETHER_OP(Stop);
}

// Looked up on each call and null when no audio system is installed, which callers must check.
AudioSystem* AudioSource::audio() const {
    return engine().GetService<AudioSystem>();
}

// Passes this source as the owner, which is how Stop and OnDisable later end only its own sounds.
void AudioSource::Play() {
    AudioSystem* a = audio();
    if (!a || _clip.empty()) return;
    if (_music)
        a->PlayMusic(_clip.path, _volume, this);
    else
        a->Play(_clip.path, _volume, this);
}

void AudioSource::PlayOneShot(AssetRef clip) {
    PlayOneShot(clip.path);
}

// Plays as an effect even on a music source, with the scale multiplied onto the source's own
// volume.
void AudioSource::PlayOneShot(const std::string& clip, float volumeScale) {
    AudioSystem* a = audio();
    if (!a || clip.empty()) return;
    a->Play(clip, _volume * volumeScale, this);
}

// Also cancels a delayed start that has not happened yet.
void AudioSource::Stop() {
    _waiting = -1.0f;
    if (AudioSystem* a = audio()) {
        a->StopAll(this);
        if (_music) a->StopMusic(this);
    }
}

void AudioSource::OnEnable() {
    if (!_playOnEnable) return;
    if (_delay > 0.0f)
        _waiting = _delay;
    else
        Play();
}

void AudioSource::Update() {
    // A negative _waiting means no start is pending.
    if (_waiting < 0.0f) return;
    // Unscaled time keeps the delay independent of the game's time scale. A delay of 0.5 with
    // frames of 0.2 leaves 0.3, 0.1, then -0.1, so the sound starts on the third frame.
    _waiting -= time().unscaledDeltaTime;
    if (_waiting <= 0.0f) {
        _waiting = -1.0f;
        Play();
    }
}

void AudioSource::OnDisable() {
    _waiting = -1.0f;
    // Effects already started ring out; the music belongs to the source that is showing.
    if (_music)
        if (AudioSystem* a = audio()) a->StopMusic(this);
}

}  // namespace tether
