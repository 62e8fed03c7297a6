/*
 * Dresses a character in the skin selected in the catalog. Start subscribes to skin changes and
 * then applies the current selection itself, since a choice made earlier raises no new event. Both
 * routes pass through WearSelected to Wear, which recolours the body parts and eyes and shapes one
 * hat object, reused from skin to skin.
 */
#include "game/gameplay/animation/CharacterSkin.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace tether::game {

TETHER_COMPONENT(CharacterSkin, Component) {
    TETHER_FIELD(_bodyParts);
    TETHER_FIELD(_eyes);
    TETHER_FIELD(_hatAnchor);
}

namespace {
struct HatShape {
    MeshKind mesh;
    Vec3 position, scale;
};
// Sized for the character's head (a sphere of diameter 0.6 at the anchor).
HatShape ShapeOf(SkinHat hat) {
    switch (hat) {
        case SkinHat::Cap:
            // The height 0.3 is the head's radius, 0.6 / 2, so the cap is centred on the crown.
            return {MeshKind::Cylinder, {0, 0.3f, 0}, {0.46f, 0.07f, 0.46f}};
        case SkinHat::Cone:
            return {MeshKind::Cone, {0, 0.42f, 0}, {0.36f, 0.3f, 0.36f}};
        case SkinHat::Ball:
            return {MeshKind::Sphere, {0, 0.36f, 0}, {0.2f, 0.2f, 0.2f}};
        case SkinHat::Box:
            return {MeshKind::Cube, {0, 0.34f, 0}, {0.3f, 0.16f, 0.3f}};
        case SkinHat::None:
            break;
    }
    // Wear handles None before asking, so this serves values outside the enum; a zero scale shows
    // nothing.
    return {MeshKind::Sphere, Vec3(0.0f), Vec3(0.0f)};
}
}  // namespace

void CharacterSkin::Start() {
    if (SkinCatalog* catalog = SkinCatalog::Instance()) {
        _catalog = Ref<SkinCatalog>(catalog);
        catalog->OnSkinChanged.Subscribe(this, [this] { WearSelected(); });
    }
    WearSelected();
}

void CharacterSkin::WearSelected() {
    const SkinCatalog* catalog = _catalog.Get();
    if (const SkinInfo* skin = catalog ? catalog->SelectedSkin() : nullptr) Wear(*skin);
}

void CharacterSkin::Wear(const SkinInfo& skin) {
    for (auto& part : _bodyParts)
        if (MeshRenderer* mr = part.Get()) mr->SetColor(skin._bodyColor);
    for (auto& eye : _eyes)
        if (MeshRenderer* mr = eye.Get()) mr->SetColor(skin._eyeColor);
    Transform* anchor = _hatAnchor.Get();
    // The colours are already set, so a character without an anchor still changes skin, only
    // hatless.
    if (!anchor) return;
    GameObject* hat = _hatObject.Get();
    if (skin._hat == SkinHat::None) {
        // Hidden, not destroyed, so the next skin with a hat can use it again.
        if (hat) hat->SetActive(false);
        return;
    }
    if (!hat) {
        hat = &scene().CreateObject("Hat");
        hat->transform().SetParent(anchor, false);
        hat->AddComponent<MeshRenderer>();
        _hatObject = Ref<GameObject>(hat);
    }
    const HatShape shape = ShapeOf(skin._hat);
    hat->SetActive(true);
    hat->transform().SetLocalPosition(shape.position);
    hat->transform().SetLocalScale(shape.scale);
    if (auto* mr = hat->GetComponent<MeshRenderer>()) {
        // Set on every change, because the same object may turn from a cap into a cone.
        mr->SetMesh(shape.mesh);
        mr->SetColor(skin._hatColor);
    }
}

}  // namespace tether::game
