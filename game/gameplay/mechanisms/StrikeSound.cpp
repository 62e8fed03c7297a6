// Strike sounds by blast size.
#include "game/gameplay/mechanisms/StrikeSound.h"

#include <algorithm>

namespace tether::game {

TETHER_REGISTER_COMPONENT(StrikeSound, Component)

void StrikeSound::Reflect(TypeBuilder<StrikeSound>& t) {
    t.Field("_small", &StrikeSound::_small)
        .Field("_medium", &StrikeSound::_medium)
        .Field("_large", &StrikeSound::_large)
        .Field("_mediumFrom", &StrikeSound::_mediumFrom)
        .Field("_largeFrom", &StrikeSound::_largeFrom)
        .Field("_source", &StrikeSound::_source)
        .Op("Play", &StrikeSound::Play);
}

void StrikeSound::Awake() {
    if (!_source) _source = Ref<AudioSource>(GetComponent<AudioSource>());
}

const AssetRef& StrikeSound::SoundFor(float radius) const {
    if (radius >= _largeFrom && !_large.empty()) return _large;
    if (radius >= _mediumFrom && !_medium.empty()) return _medium;
    return _small;
}

float StrikeSound::VolumeFor(float radius) const {
    if (_largeFrom <= 0.0f) return 1.0f;
    return std::clamp(0.6f + 0.4f * radius / _largeFrom, 0.6f, 1.0f);
}

void StrikeSound::Play(const std::vector<GameObject*>&, float radius) {
    AudioSource* source = _source.Get();
    if (!source) return;
    source->PlayOneShot(SoundFor(radius).path, VolumeFor(radius));
}

}  // namespace tether::game
