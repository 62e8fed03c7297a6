// The destruction dispatcher: contact and blast events hand it (hit object, initiator) and it
// triggers whichever destruction components the hit object carries. Told a blast's epicentre,
// it may hand the far hits on in a short wave outward, a ring a frame, as the blast's throw
// does, so a piece darkens and bursts in the frame it flies.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/mechanisms/BlastWave.h"

namespace tether::game {

class MarkForDestroyComponent : public Component {
public:
    TETHER_BINDING(MarkForDestroyComponent);

    /// Destroys `hitObject` through its own DestroyObject and marks it through its own
    /// DestroyWithDelay (each when present); parents and children are not looked at. Beyond
    /// the wave's first ring around the epicentre this happens a frame or two later.
    void DestroyHitObject(GameObject* hitObject, GameObject* initiator);
    /// Centre (world) of the blast whose hits come next.
    void SetEpicenter(Vec3 epicenter) { _epicenter = epicenter; }

    /// Hits still waiting for their ring of the wave.
    std::size_t WaitingCount() const { return _wave.WaitingCount(); }

protected:
    // Its routine stops with it: what still waits is dropped, not done at the next blast.
    void OnDisable() override { _wave.Clear(); }

private:
    void Dispatch(GameObject& hitObject, GameObject* initiator);

    Vec3 _epicenter{0.0f};
    float _waveRing = 0.0f;  // metres of distance per frame of the wave; 0: all at once
    int _waveMaxDelay = 2;   // frames the farthest ring may wait
    BlastWave _wave;
    RoutineHandle _waveRoutine;
};

}  // namespace tether::game
