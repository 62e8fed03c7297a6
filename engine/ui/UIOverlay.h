// Turns the screen layer into overlay quads every frame: every canvas's graphics, in order.
#pragma once

#include "engine/render/Overlay2D.h"

namespace tether {

class Engine;

class UIOverlay : public OverlaySource {
public:
    explicit UIOverlay(Engine& engine) : _engine(engine) {}
    void BuildOverlay(Overlay2D& out, const Vec2& screenSize) override;

private:
    Engine& _engine;
};

}  // namespace tether
