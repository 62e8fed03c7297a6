// Markers at the screen's edge pointing at the enemies that have woken up but are off screen,
// so a threat the view cannot hold is still seen coming. A HUD element: it only reads the
// roster and the main camera, and moves its own markers.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace tether::game {

class ThreatIndicator : public Component {
public:
    /// Markers shown now (one per off-screen threat, nearest first, up to the markers there are).
    int ShownMarkers() const { return _shown; }

    TETHER_BINDING(ThreatIndicator);

    /// The markers, children of this full-screen rectangle; each turns its +y toward its threat.
    std::vector<Ref<RectTransform>> _markers;
    /// Distance of a marker's centre from the screen's sides and from the top and bottom bands
    /// the rest of the HUD keeps to (canvas units).
    float _sideMargin = 70.0f;
    float _topMargin = 200.0f;
    float _bottomMargin = 70.0f;
    /// Height above an enemy's feet of the point that must be on screen (m).
    float _aimHeight = 1.0f;

protected:
    void LateUpdate() override;

private:
    struct Threat {
        Vec2 direction;  // from the screen's centre, in pixels
        float distance;  // from the player, in metres
    };
    std::vector<Threat> OffScreenThreats() const;

    int _shown = 0;
};

}  // namespace tether::game
