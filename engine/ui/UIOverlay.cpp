/*
 * Walks the kept draw list and appends each visible graphic's quads in that order, deriving its
 * mapping from one made per canvas and frame.
 */
#include "engine/ui/UIOverlay.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycast.h"

namespace tether {

void UIOverlay::BuildOverlay(Overlay2D& out, const Vec2& screenSize) {
    _canvasMappings.clear();
    for (Graphic* g : DrawList(_engine.scene())) {
        if (g->IsDestroying() || g->gameObject().IsDestroying()) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt || rt->IsDestroying()) continue;
        Canvas* canvas = rt->canvas();
        if (!canvas) continue;
        // Searched for again for each graphic: emplace_back may move the stored mappings, so a
        // pointer from an earlier pass could dangle.
        const UIMapping* base = nullptr;
        for (const auto& [c, m] : _canvasMappings)
            if (c == canvas) base = &m;
        if (!base)
            base = &_canvasMappings.emplace_back(canvas, UIMapping(Mat4(1.0f), *canvas, screenSize))
                        .second;
        UIMapping mapping(*base, rt->ToCanvasMatrix());
        if (mapping.visible()) out.Append(g->Quads(mapping));
    }
}

}  // namespace tether
