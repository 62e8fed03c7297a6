#include "engine/ui/UIOverlay.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycast.h"

namespace tether {

void UIOverlay::BuildOverlay(Overlay2D& out, const Vec2& screenSize) {
    for (Graphic* g : GraphicsInDrawOrder(_engine.scene())) {
        RectTransform* rt = g->rectTransform();
        Canvas* canvas = rt->canvas();
        if (!canvas) continue;
        UIMapping mapping(rt->ToCanvasMatrix(), *canvas, screenSize);
        if (mapping.visible()) g->Populate(out, mapping);
    }
}

}  // namespace tether
