#include "engine/ui/UIRaycast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace tether {

std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene) {
    std::vector<Canvas*> roots;
    for (Canvas* c : scene.FindObjectsOfType<Canvas>())
        if (c->enabled() && Canvas::Of(c->gameObject()) == c) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    std::vector<Graphic*> out;
    for (Canvas* c : roots)
        for (Graphic* g : c->gameObject().GetComponentsInChildren<Graphic>())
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
