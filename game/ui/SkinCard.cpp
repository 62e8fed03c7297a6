/*
 * Draws a skin on a card and reports when the card is picked. Show can be called again with
 * another skin, so each call sets the hat's shape and the lock afresh. It also decides whether the
 * inherited Select will accept the card.
 */
#include "game/ui/SkinCard.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace tether::game {

TETHER_COMPONENT(SkinCard, SelectionButton) {
    TETHER_FIELD(_body);
    TETHER_FIELD(_head);
    TETHER_FIELD(_leftEye);
    TETHER_FIELD(_rightEye);
    TETHER_FIELD(_hat);
    TETHER_FIELD(_nameText);
    TETHER_FIELD(_lock);
    TETHER_FIELD(_priceText);
}

namespace {
// The hat drawn flat: a cap is a wide bar, a cone a diamond, a ball a dot, a box a square.
void DrawHat(Image& hat, SkinHat kind) {
    GameObject& o = hat.gameObject();
    // Visibility is set before the transform check, so a hat without a RectTransform still hides
    // for None.
    o.SetActive(kind != SkinHat::None);
    RectTransform* rt = hat.GetComponent<RectTransform>();
    if (!rt) return;
    hat.SetCircle(kind == SkinHat::Ball);
    hat.SetCornerRadius(kind == SkinHat::Cap ? 10.0f : 4.0f);
    // The other kinds reset the angle to 0, or a card redrawn after a cone would stay tilted. The
    // cone's 48 by 48 square, turned by 45 degrees, is about 68 across.
    o.transform().SetLocalEulerAngles({0, 0, kind == SkinHat::Cone ? 45.0f : 0.0f});
    switch (kind) {
        case SkinHat::Cap:
            rt->SetSizeDelta({92, 20});
            break;
        case SkinHat::Cone:
            rt->SetSizeDelta({48, 48});
            break;
        case SkinHat::Ball:
            rt->SetSizeDelta({40, 40});
            break;
        case SkinHat::Box:
            rt->SetSizeDelta({60, 34});
            break;
        case SkinHat::None:
            break;
    }
}
}  // namespace

void SkinCard::Show(const SkinInfo& skin, bool unlocked) {
    for (Image* part : {_body.Get(), _head.Get()})
        if (part) part->SetColor(skin._bodyColor);
    for (Image* eye : {_leftEye.Get(), _rightEye.Get()})
        if (eye) eye->SetColor(skin._eyeColor);
    if (Image* hat = _hat.Get()) {
        hat->SetColor(skin._hatColor);
        DrawHat(*hat, skin._hat);
    }
    if (Text* name = _nameText.Get()) name->SetText(skin._name);
    if (GameObject* lock = _lock.Get()) lock->SetActive(!unlocked);
    if (Text* price = _priceText.Get()) price->SetText(std::to_string(skin._price));
    isSelectable = unlocked;
}

void SkinCard::OnSelected() {
    // The other cards are deselected before the listener hears the index. Select sets isSelected
    // only after this returns, so on a first pick the listener still sees it false.
    SelectionButton::OnSelected();
    if (onSelected) onSelected(buttonIndex);
}

}  // namespace tether::game
