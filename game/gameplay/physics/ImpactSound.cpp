// Knocks on contact.
#include "game/gameplay/physics/ImpactSound.h"

#include "engine/core/Reflect.h"

#include <algorithm>

namespace tether::game {

TETHER_COMPONENT(ImpactSound, Component) {
    TETHER_FIELD(_clip);
    TETHER_FIELD(_minSpeed);
    TETHER_FIELD(_fullSpeed);
    TETHER_FIELD(_source);
}

void ImpactSound::Awake() {
    if (!_source) _source = Ref<AudioSource>(GetComponent<AudioSource>());
}

void ImpactSound::OnCollisionEnter(const Collision& collision) {
    AudioSource* source = _source.Get();
    if (!source || !isActiveAndEnabled()) return;
    // The whole relative velocity counts, so a glancing scrape is as loud as a head-on bump of
    // equal speed.
    const float speed = glm::length(collision.relativeVelocity);
    if (speed < _minSpeed) return;
    // Keeps the divisor below positive even when `_fullSpeed` is not above `_minSpeed`.
    const float full = std::max(_fullSpeed, _minSpeed + 0.01f);
    // At the defaults, 4.75 m/s is halfway: 0.3 + 0.7 * 0.5 = 0.65.
    source->PlayOneShot(
        _clip.path, std::clamp(0.3f + 0.7f * (speed - _minSpeed) / (full - _minSpeed), 0.3f, 1.0f));
}

}  // namespace tether::game
