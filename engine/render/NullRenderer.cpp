#include "engine/render/NullRenderer.h"

namespace tether {

void NullRenderer::Render(Engine& engine) {
    // The overlay is still built, so the screen layer's per-frame work runs headless too.
    _overlay.Clear();
    for (OverlaySource* s : _overlaySources) s->BuildOverlay(_overlay, _size);
    _stats = {};
    _stats.overlayQuads = static_cast<int>(_overlay.vertices().size() / 6);
    engine.debugDraw().Clear();
}

}  // namespace tether
