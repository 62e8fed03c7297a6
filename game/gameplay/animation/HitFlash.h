// A creature's hit: every mesh of the object and its children turns white for a moment, then
// takes its own colour back.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"

#include <utility>
#include <vector>

namespace tether::game {

class HitFlash : public Component {
public:
    /// Flashes now; a flash during a flash starts the white time again.
    void Flash();
    bool IsFlashing() const { return !_originals.empty(); }

    TETHER_BINDING(HitFlash);

    /// How long the meshes stay white (s).
    float _duration = 0.1f;
    Color _flashColor{1.0f, 1.0f, 1.0f, 1.0f};

protected:
    void OnDisable() override { Restore(); }

private:
    Routine Co_Flash();
    void Restore();

    std::vector<std::pair<Ref<MeshRenderer>, Color>> _originals;
    RoutineHandle _routine;
};

}  // namespace tether::game
