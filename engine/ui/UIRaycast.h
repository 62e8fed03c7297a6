// Hit testing of the screen layer (no GL needed): the topmost raycast-target graphic under a
// screen point, over every active canvas in drawing order.
#pragma once

#include "engine/math/MathUtil.h"

#include <cstdint>
#include <vector>

namespace tether {

class Graphic;
class PointerHandler;
class Scene;
class GameObject;

/// Active graphics in drawing order (bottom first): canvases by sort order, then hierarchy.
std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene);
/// The same list, kept between calls until the screen layer's structure changes (a graphic,
/// rectangle or canvas comes or goes, is enabled or disabled, moves in the hierarchy, or a
/// canvas changes its sort order). Entries marked for destruction this frame are still in it:
/// callers skip what IsDestroying() says is going.
const std::vector<Graphic*>& DrawList(const Scene& scene);
/// Tells the kept draw list that the structure changed (graphics, rectangles and canvases
/// call it themselves).
void MarkDrawOrderChanged();
/// The topmost raycast-target graphic containing `screen` (pixels), or null.
Graphic* RaycastUI(const Scene& scene, const Vec2& screen);
/// The nearest object, from `hit` up through its ancestors, that has a pointer handler.
GameObject* FindPointerTarget(GameObject& hit);
/// Every enabled pointer handler on an object, in component order (all of them get events).
std::vector<PointerHandler*> PointerHandlersOn(GameObject& object);

}  // namespace tether
