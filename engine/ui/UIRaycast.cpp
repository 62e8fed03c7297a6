#include "engine/ui/UIRaycast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace tether {

namespace {
// Sibling indices from the scene's roots down to the object: comparing two of these orders
// objects as a depth-first walk of the hierarchy would meet them.
std::vector<std::size_t> HierarchyPlace(const Scene& scene, const GameObject& object) {
    std::vector<std::size_t> place;
    const Transform* t = &object.transform();
    while (const Transform* p = t->parent()) {
        const auto& kids = p->children();
        place.push_back(static_cast<std::size_t>(std::find(kids.begin(), kids.end(), t) - kids.begin()));
        t = p;
    }
    const auto& roots = scene.roots();
    place.push_back(static_cast<std::size_t>(
        std::find(roots.begin(), roots.end(), &t->gameObject()) - roots.begin()));
    std::reverse(place.begin(), place.end());
    return place;
}
}  // namespace

std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene) {
    // Root canvases by sort order; equal orders keep the hierarchy's order.
    struct Root {
        Canvas* canvas;
        std::vector<std::size_t> place;
    };
    std::vector<Root> roots;
    for (Canvas* c : scene.LiveComponents<Canvas>())
        if (Canvas::Of(c->gameObject()) == c) roots.push_back({c, HierarchyPlace(scene, c->gameObject())});
    std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        if (a.canvas->sortOrder() != b.canvas->sortOrder())
            return a.canvas->sortOrder() < b.canvas->sortOrder();
        return a.place < b.place;
    });
    std::vector<Graphic*> out;
    for (const Root& r : roots)
        for (Graphic* g : r.canvas->gameObject().GetComponentsInChildren<Graphic>())
            if (g->enabled() && g->rectTransform()) out.push_back(g);
    return out;
}

Graphic* RaycastUI(const Scene& scene, const Vec2& screen) {
    auto graphics = GraphicsInDrawOrder(scene);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if ((*it)->raycastTarget() && (*it)->rectTransform()->ContainsScreenPoint(screen))
            return *it;
    return nullptr;
}

std::vector<PointerHandler*> PointerHandlersOn(GameObject& object) {
    std::vector<PointerHandler*> out;
    for (auto& c : object.components())
        if (!c->IsDestroying() && c->enabled())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get())) out.push_back(h);
    return out;
}

GameObject* FindPointerTarget(GameObject& hit) {
    for (GameObject* o = &hit; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (!PointerHandlersOn(*o).empty()) return o;
    return nullptr;
}

}  // namespace tether
