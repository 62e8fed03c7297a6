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
        place.push_back(
            static_cast<std::size_t>(std::find(kids.begin(), kids.end(), t) - kids.begin()));
        t = p;
    }
    const auto& roots = scene.roots();
    place.push_back(static_cast<std::size_t>(
        std::find(roots.begin(), roots.end(), &t->gameObject()) - roots.begin()));
    std::reverse(place.begin(), place.end());
    return place;
}
}  // namespace

namespace {
// Bumped by every change to what is drawn in which order.
std::uint64_t g_drawOrderVersion = 1;

struct KeptDrawList {
    const Scene* scene = nullptr;
    std::uint64_t version = 0;
    std::vector<Graphic*> graphics;
};
KeptDrawList g_kept;

bool Going(const Graphic& g) {
    return g.IsDestroying() || g.gameObject().IsDestroying();
}
}  // namespace

void MarkDrawOrderChanged() {
    ++g_drawOrderVersion;
}

const std::vector<Graphic*>& DrawList(const Scene& scene) {
    if (g_kept.scene != &scene || g_kept.version != g_drawOrderVersion) {
        g_kept.graphics = GraphicsInDrawOrder(scene);
        g_kept.scene = &scene;
        // Building the list reads layouts, which never change the structure; the version
        // is taken afterwards all the same, so a change made meanwhile is not lost.
        g_kept.version = g_drawOrderVersion;
    }
    return g_kept.graphics;
}

std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene) {
    // Root canvases by sort order; equal orders keep the hierarchy's order.
    struct Root {
        Canvas* canvas;
        std::vector<std::size_t> place;
    };
    std::vector<Root> roots;
    for (Canvas* c : scene.LiveComponents<Canvas>())
        if (Canvas::Of(c->gameObject()) == c)
            roots.push_back({c, HierarchyPlace(scene, c->gameObject())});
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
    const auto& graphics = DrawList(scene);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (Going(*g) || !g->raycastTarget()) continue;
        RectTransform* rt = g->rectTransform();
        if (rt && !rt->IsDestroying() && rt->ContainsScreenPoint(screen)) return g;
    }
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
