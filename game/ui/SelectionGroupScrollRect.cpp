/*
 * Drags a row sideways by the distance the pointer has moved since scrolling began. Initialize has
 * to run before a drag, because until then both limits are zero and Update would hold the row at x
 * = 0. StartScrolling records the pointer and the row as a pair, Update places the row from that
 * pair, and StopScrolling leaves it where it is. Both the row's own pointer entries and a
 * SelectionButton whose press turned into a scroll drive these methods.
 */
#include "game/ui/SelectionGroupScrollRect.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"

namespace tether::game {

TETHER_COMPONENT(SelectionGroupScrollRect, Component) {
    TETHER_FIELD(content);
    TETHER_FIELD(viewport);
    TETHER_FIELD(scrollThreshold);
    TETHER_OP(Initialize);
    TETHER_OP(StartScrolling);
    TETHER_OP(StopScrolling);
}

Vec2 SelectionGroupScrollRect::PointerPosition() const {
    const InputSystem* input = InputSystem::Of(engine());
    return input ? input->PointerPosition() : Vec2(0.0f);
}

float SelectionGroupScrollRect::PixelsPerUnit() const {
    const RectTransform* row = content.Get();
    const Canvas* canvas = row ? row->canvas() : nullptr;
    if (!canvas || canvas->mode() != CanvasMode::ScreenSpace) return 1.0f;
    return canvas->ScaleFactor(Camera::ScreenSize(engine()));
}

void SelectionGroupScrollRect::Initialize() {
    if (isInitialized) return;
    RectTransform* row = content.Get();
    RectTransform* view = viewport.Get();
    if (row) {
        // The row starts with its left edge on its left anchor, its width kept: the right
        // inset takes up the left one.
        Vec2 offsetMax = row->offsetMax();
        Vec2 offsetMin = row->offsetMin();
        // Insets of 30 and 430 become 0 and 400: both edges move by the same amount.
        offsetMax.x -= offsetMin.x;
        offsetMin.x = 0.0f;
        row->SetOffsetMax(offsetMax);
        row->SetOffsetMin(offsetMin);
    }
    if (row && view) {
        const float v = view->localPosition().x;
        const float vw = view->width();
        const float cw = row->width();
        // With v = 0, a viewport 300 wide and a row 500 wide, the limits are -100 and 100.
        minScrollCoordX = v + (vw - cw) / 2.0f;  // the row's right edge on the viewport's
        maxScrollCoordX = v - (vw - cw) / 2.0f;  // the row's left edge on the viewport's
    }
    if (row) {
        GameObject& object = row->gameObject();
        std::vector<PointerEvents*> old;
        object.GetComponents(old);
        for (PointerEvents* p : old) {
            p->ClearEntries();
            scene().Destroy(*p);
        }
        PointerEvents& events = object.AddComponent<PointerEvents>();
        Ref<SelectionGroupScrollRect> self(this);
        events.AddEntry(PointerEventKind::PointerUp, [self] {
            if (auto* s = self.Get()) s->StopScrolling();
        });
        events.AddEntry(PointerEventKind::PointerDown, [self] {
            if (auto* s = self.Get()) s->StartScrolling();
        });
    }
    isInitialized = true;
}

void SelectionGroupScrollRect::StartScrolling() {
    // Pointer and row are captured together, so the row starts from where it stands and does not
    // jump by the travel that triggered the scroll.
    touchPivot = PointerPosition();
    if (const RectTransform* row = content.Get()) scrollPivotCoordX = row->localPosition().x;
    isScrolling = true;
}

void SelectionGroupScrollRect::Update() {
    RectTransform* row = content.Get();
    if (!isScrolling || !row) return;
    // From a row at 10, a pointer 60 pixels to the right at 2 pixels per unit gives 10 + 60 / 2 =
    // 40.
    float x = scrollPivotCoordX + (PointerPosition().x - touchPivot.x) / PixelsPerUnit();
    if (x < minScrollCoordX)
        x = minScrollCoordX;
    else if (x > maxScrollCoordX)
        x = maxScrollCoordX;
    row->SetLocalPosition(Vec3(x, 0.0f, 0.0f));
}

}  // namespace tether::game
