// The drawing system of the engine: the screen's size, the debug layer toggle, overlay
// sources and the statistics of the last frame. The GL renderer and the null renderer
// (headless runs, tests) share it, so on-screen logic runs the same with or without a window.
#pragma once

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Overlay2D.h"

#include <cstdint>
#include <vector>

namespace tether {

struct RenderStats {
    int drawCalls = 0;
    /// Enabled mesh renderers in the scene, and those inside the camera's view.
    int meshInstances = 0;
    int visibleInstances = 0;
    int sprites = 0;
    int overlayQuads = 0;
};

class Renderer : public EngineSystem {
public:
    Renderer() { NoteScreenChange(); }
    ~Renderer() override { NoteScreenChange(); }

    /// Size of the drawing surface in pixels.
    virtual Vec2 ScreenSize() const = 0;
    /// Counts changes of any renderer's screen size (a renderer made or gone, a window
    /// resized): what is laid out on the screen's size checks it again only when this moved.
    static std::uint64_t ScreenChanges() { return s_screenChanges; }

    /// Adds a source of screen-layer quads; the caller keeps it alive while added.
    void AddOverlaySource(OverlaySource* source) { _overlaySources.push_back(source); }
    void RemoveOverlaySource(OverlaySource* source);

    /// Debug lines and spheres over the scene (gathered by engine.debugDraw()).
    bool debugLayerShown() const { return _debugShown; }
    void SetDebugLayerShown(Engine& engine, bool shown);

    const RenderStats& lastFrameStats() const { return _stats; }

protected:
    static void NoteScreenChange() { ++s_screenChanges; }

    std::vector<OverlaySource*> _overlaySources;
    RenderStats _stats;
    bool _debugShown = false;

private:
    static std::uint64_t s_screenChanges;
};

}  // namespace tether
