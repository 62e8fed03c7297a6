// Swaps the material of a mesh renderer on request: to a chosen one, to one passed in (and
// back again), or back and forth between the chosen one and the renderer's own.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <optional>

namespace tether::game {

class ChangeMaterialComponent : public Component {
public:
    /// While false every other operation does nothing.
    void SetActive(bool value) { _active = value; }
    /// Puts the chosen material on; what was there is not recorded.
    void ChangeMaterial();
    /// Records the current material, then puts `material` on.
    void ChangeMaterialTo(const Material& material);
    /// Puts back what the last ChangeMaterialTo replaced (the material at creation before any).
    void SetPrevious();
    /// The chosen material when the renderer shows its own, otherwise its own again.
    void Switch();

    TETHER_BINDING(ChangeMaterialComponent);

    Material _desiredMaterial;
    bool _active = true;

protected:
    void Awake() override;

private:
    MeshRenderer* Renderer() const { return _mr.Get(); }

    Ref<MeshRenderer> _mr;
    Material _originalMaterial;
    std::optional<Material> _previous;
};

}  // namespace tether::game
