// The colours are kept from the first flash, so overlapping flashes never keep the white.
#include "game/gameplay/animation/HitFlash.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"

namespace tether::game {

TETHER_COMPONENT(HitFlash, Component) {
    TETHER_FIELD(_duration);
    TETHER_FIELD(_flashColor);
    TETHER_OP(Flash);
}

void HitFlash::Flash() {
    if (!isActiveAndEnabled()) return;
    // Ends the earlier flash's wait, which would otherwise restore the colours in the middle of
    // this flash.
    StopRoutine(_routine);
    // The mesh list is taken together with the colours, so a mesh added during a flash joins only
    // after Restore has emptied the list.
    if (_originals.empty())
        for (MeshRenderer* mesh : gameObject().GetComponentsInChildren<MeshRenderer>())
            _originals.emplace_back(mesh, mesh->color());
    for (auto& [mesh, colour] : _originals)
        if (MeshRenderer* m = mesh.Get()) m->SetColor(_flashColor);
    _routine = StartRoutine(Co_Flash());
}

Routine HitFlash::Co_Flash() {
    co_await WaitSeconds{_duration};
    Restore();
}

// Runs after the wait and also from OnDisable; with nothing stored it changes nothing, and meshes
// that are gone are skipped.
void HitFlash::Restore() {
    for (auto& [mesh, colour] : _originals)
        if (MeshRenderer* m = mesh.Get()) m->SetColor(colour);
    // Emptying the list ends IsFlashing and makes the next Flash read the colours afresh.
    _originals.clear();
}

}  // namespace tether::game
