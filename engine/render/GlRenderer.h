// The GLES 3.0 renderer (desktop GL 3.3 core where only that is offered): lit, shadowed,
// instanced meshes, sprites, debug lines and the screen-layer overlay. It draws into whatever
// GL context is current; the window owns the context and presents the frame.
#pragma once

#include "engine/render/Renderer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tether {

class GlRenderer : public Renderer {
public:
    /// `drawableSize` reports the current surface size in pixels; `gles` picks the shader
    /// dialect of the current context.
    GlRenderer(std::function<Vec2()> drawableSize, bool gles);
    ~GlRenderer() override;

    /// False (with a logged reason) when the screen layer's shaders cannot be made. The
    /// scene's shaders are compiled when first drawn with, or by PrepareAll; the shadow map is
    /// made with the first frame that draws meshes (one that cannot be made is logged once and
    /// meshes are drawn unshaded).
    bool Initialise();
    /// Compiles every shader not compiled yet (after the first frame, so that frame waits
    /// for none it does not draw with); false when one fails (logged; its pass draws nothing).
    bool PrepareAll();

    Vec2 ScreenSize() const override;
    void Render(Engine& engine) override;

    /// Waits until the GPU has finished every command issued so far (benchmarks).
    void Finish() const;
    /// The last drawn frame as RGBA rows from the top (width * height * 4 bytes).
    std::vector<std::uint8_t> ReadPixels(int& width, int& height) const;
    /// Writes the last drawn frame as a PNG; false on failure.
    bool WriteScreenshot(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::function<Vec2()> _drawableSize;
    mutable Vec2 _lastScreenSize{0.0f};  // a new size counts as a screen change
};

}  // namespace tether
