// A knock when its object bumps into something hard enough: thrown debris landing, a crate
// tumbling. Louder the faster the bump, played through the AudioSource beside it.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/physics/ContactListener.h"

namespace tether::game {

class ImpactSound : public Component, public ContactListener {
public:
    TETHER_BINDING(ImpactSound);

    void OnCollisionEnter(const Collision& collision) override;

    bool PartOfStateHash() const override { return false; }

    /// The knock.
    AssetRef _clip;
    /// Slowest bump that is heard (m/s, speed of the other side relative to this one).
    float _minSpeed = 1.5f;
    /// Bump speed (m/s) at which the knock is at full volume.
    float _fullSpeed = 8.0f;
    /// Plays the knock; the AudioSource on this object when left out.
    Ref<AudioSource> _source;

protected:
    void Awake() override;
};

}  // namespace tether::game
