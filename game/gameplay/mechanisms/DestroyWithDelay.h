// Marked once, announces the mark, and destroys a chosen object after a delay.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace tether::game {

class DestroyWithDelay : public Component {
public:
    TETHER_BINDING(DestroyWithDelay);

    /// Marks the component (first call only): raises the mark events, then destroys
    /// `_toDestroy` after `_delay` seconds of game time.
    void MarkForDestroy(GameObject* initiator);

    bool IsMarked() const { return _isMarked; }

private:
    Routine Co_DestroyAfterDelay();

    float _delay = 0.0f;  // time from the mark to the destruction (s)
    Ref<GameObject> _toDestroy;
    WiredEvent<> _onMark;
    DoubleGoEvent _onMarkWithInitiator;
    bool _isMarked = false;
};

}  // namespace tether::game
