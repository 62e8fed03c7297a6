// Strike sounds by blast size.
#include "game/gameplay/mechanisms/StrikeSound.h"

#include "engine/core/Reflect.h"

#include <algorithm>

namespace tether::game {

TETHER_COMPONENT(StrikeSound, Component) {
    TETHER_FIELD(_small);
    TETHER_FIELD(_medium);
    TETHER_FIELD(_large);
    TETHER_FIELD(_mediumFrom);
    TETHER_FIELD(_largeFrom);
    TETHER_FIELD(_source);
    TETHER_OP(Play);
}

void StrikeSound::Awake() {
    if (!_source) _source = Ref<AudioSource>(GetComponent<AudioSource>());
}

// Tests the widest limit first, and an empty slot falls through to the next smaller sound: at the
// default limits, radius 3 with no `_large` plays `_medium`.
const AssetRef& StrikeSound::SoundFor(float radius) const {
    if (radius >= _largeFrom && !_large.empty()) return _large;
    if (radius >= _mediumFrom && !_medium.empty()) return _medium;
    return _small;
}

float StrikeSound::VolumeFor(float radius) const {
    // Keeps zero out of the division below.
    if (_largeFrom <= 0.0f) return 1.0f;
    // With `_largeFrom` at 2.8, radius 1.4 gives 0.6 + 0.4 * 0.5 = 0.8.
    return std::clamp(0.6f + 0.4f * radius / _largeFrom, 0.6f, 1.0f);
}

void StrikeSound::Play(const std::vector<GameObject*>&, float radius) {
    AudioSource* source = _source.Get();
    if (!source) return;
    source->PlayOneShot(SoundFor(radius).path, VolumeFor(radius));
}

}  // namespace tether::game
