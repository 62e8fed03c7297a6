// Turns the screen layer into overlay quads for each drawn frame: every canvas's graphics, in
// order. The draw list and each graphic's quads are kept from frame to frame and made again
// only where something changed.
#pragma once

#include "engine/render/Overlay2D.h"
#include "engine/ui/UIMapping.h"

#include <utility>
#include <vector>

namespace tether {

class Canvas;
class Engine;

class UIOverlay : public OverlaySource {
public:
    explicit UIOverlay(Engine& engine) : _engine(engine) {}
    void BuildOverlay(Overlay2D& out, const Vec2& screenSize) override;

private:
    Engine& _engine;
    // This frame's mapping of each canvas met so far (the camera and scale, once per canvas).
    std::vector<std::pair<const Canvas*, UIMapping>> _canvasMappings;
};

}  // namespace tether
