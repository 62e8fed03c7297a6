// Knocks on contact.
#include "game/gameplay/physics/ImpactSound.h"

#include <algorithm>

namespace tether::game {

TETHER_REGISTER_COMPONENT(ImpactSound, Component)

void ImpactSound::Reflect(TypeBuilder<ImpactSound>& t) {
    t.Field("_clip", &ImpactSound::_clip)
        .Field("_minSpeed", &ImpactSound::_minSpeed)
        .Field("_fullSpeed", &ImpactSound::_fullSpeed)
        .Field("_source", &ImpactSound::_source);
}

void ImpactSound::Awake() {
    if (!_source) _source = Ref<AudioSource>(GetComponent<AudioSource>());
}

void ImpactSound::OnCollisionEnter(const Collision& collision) {
    AudioSource* source = _source.Get();
    if (!source || !isActiveAndEnabled()) return;
    const float speed = glm::length(collision.relativeVelocity);
    if (speed < _minSpeed) return;
    const float full = std::max(_fullSpeed, _minSpeed + 0.01f);
    source->PlayOneShot(_clip.path, std::clamp(0.3f + 0.7f * (speed - _minSpeed) / (full - _minSpeed), 0.3f, 1.0f));
}

}  // namespace tether::game
