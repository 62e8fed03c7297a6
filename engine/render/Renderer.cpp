/*
 * Holds state that renderers share: one process-wide screen-change count, the overlay source list
 * and a debug switch that clears gathered shapes.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace tether {

std::uint64_t Renderer::s_screenChanges = 0;

void Renderer::RemoveOverlaySource(OverlaySource* source) {
    std::erase(_overlaySources, source);
}

void Renderer::SetDebugLayerShown(Engine& engine, bool shown) {
    _debugShown = shown;
    engine.debugDraw().SetEnabled(shown);
    if (!shown) engine.debugDraw().Clear();
}

}  // namespace tether
