// A screen-space canvas on a null renderer of a chosen size, and helpers to add rectangles.
#pragma once

#include "engine/render/NullRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Fixture.h"

namespace tether::test {

// Sets up an engine with a null renderer of 1080 by 1920 and one root canvas, then lets tests hang
// rectangles and images under it. Box goes through Rect, and both return references to components
// held by the scene, so these last no longer than their objects.
class UiFixture : public EngineFixture {
protected:
    UiFixture() {
        _screen = &engine().AddSystem(std::make_unique<NullRenderer>(Vec2(1080, 1920)));
        GameObject& root = Create("UI");
        root.AddComponent<RectTransform>();
        _canvas = &root.AddComponent<Canvas>();
    }

    RectTransform& Rect(const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                        Vec2 pivot, Vec2 pos, Vec2 size) {
        // A null parent means the root canvas.
        GameObject& o = Create(name, parent ? parent : &_canvas->gameObject());
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetPivot(pivot);
        rt.SetAnchoredPosition(pos);
        rt.SetSizeDelta(size);
        return rt;
    }
    Image& Box(const char* name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
        // Zero anchors and pivot make pos the lower left corner and size the plain width and
        // height.
        RectTransform& rt = Rect(name, parent, {0, 0}, {0, 0}, {0, 0}, pos, size);
        return rt.gameObject().AddComponent<Image>();
    }

    NullRenderer* _screen;
    Canvas* _canvas;
};

}  // namespace tether::test
