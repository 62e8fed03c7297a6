/*
 * Awake finds the mesh renderer and remembers its material as the original; the operations then
 * write through that renderer and do nothing when it is missing.
 */
#include "game/gameplay/utils/ChangeMaterialComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"

namespace tether::game {

TETHER_COMPONENT(ChangeMaterialComponent, Component) {
    TETHER_FIELD(_desiredMaterial);
    TETHER_FIELD(_active);
    TETHER_OP(SetActive);
    TETHER_OP(ChangeMaterial);
    TETHER_OP(ChangeMaterialTo);
    TETHER_OP(SetPrevious);
    TETHER_OP(Switch);
}

void ChangeMaterialComponent::Awake() {
    _mr = Ref<MeshRenderer>(gameObject().GetComponentInParent<MeshRenderer>());
    if (MeshRenderer* mr = Renderer()) _originalMaterial = mr->material();
}

void ChangeMaterialComponent::ChangeMaterial() {
    MeshRenderer* mr = Renderer();
    if (!_active || !mr) return;
    mr->SetMaterial(_desiredMaterial);
}

void ChangeMaterialComponent::ChangeMaterialTo(const Material& material) {
    MeshRenderer* mr = Renderer();
    if (!_active || !mr) return;
    // Goes one step deep: from A, putting on B and then C records B, so SetPrevious returns to B
    // and not to A.
    _previous = mr->material();
    mr->SetMaterial(material);
}

void ChangeMaterialComponent::SetPrevious() {
    MeshRenderer* mr = Renderer();
    if (!_active || !mr) return;
    // Nothing recorded yet: the renderer's own material is the sensible "before".
    mr->SetMaterial(_previous.value_or(_originalMaterial));
}

void ChangeMaterialComponent::Switch() {
    MeshRenderer* mr = Renderer();
    if (!_active || !mr) return;
    // A third material put on by ChangeMaterialTo also counts as not the original, so Switch goes
    // back to the original from there, not to the desired one.
    mr->SetMaterial(mr->material() == _originalMaterial ? _desiredMaterial : _originalMaterial);
}

}  // namespace tether::game
