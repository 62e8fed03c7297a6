#include "engine/render/NullRenderer.h"

namespace tether {

void NullRenderer::Render(Engine& engine) {
    // Nothing is drawn, so no overlay quads are built: the screen layer lays itself out when
    // game code, hit tests or tests ask, as it does in a window.
    _stats = {};
    engine.debugDraw().Clear();
}

}  // namespace tether
