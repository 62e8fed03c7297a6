// The renderer of headless runs: no window and no GL, a fixed screen size for the projection
// maths and the screen layer. It draws nothing, so it builds no overlay quads either.
#pragma once

#include "engine/render/Renderer.h"

namespace tether {

class NullRenderer : public Renderer {
public:
    /// `screenSize` in pixels; headless runs use the reference resolution.
    explicit NullRenderer(Vec2 screenSize = {1080.0f, 1920.0f}) : _size(screenSize) {}

    Vec2 ScreenSize() const override { return _size; }
    void SetScreenSize(const Vec2& size) {
        if (size != _size) NoteScreenChange();
        _size = size;
    }
    void Render(Engine& engine) override;

private:
    Vec2 _size;
};

}  // namespace tether
