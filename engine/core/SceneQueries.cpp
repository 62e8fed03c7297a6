// Finding objects in the scene, and the state hash of replay checks.
#include "engine/core/ByteHash.h"
#include "engine/core/Scene.h"

namespace tether {

template <class Visit>
GameObject* Scene::FirstInHierarchy(bool includeInactive, Visit&& visit) const {
    GameObject* found = nullptr;
    for (GameObject* root : _roots) {
        const bool more = root->Walk([&](GameObject& o) {
            if (o.dead() || (!includeInactive && !o._activeInHierarchy))
                return WalkStep::SkipChildren;
            if (!visit(o)) return WalkStep::Continue;
            found = &o;
            return WalkStep::Stop;
        });
        if (!more) break;
    }
    return found;
}

std::vector<GameObject*> Scene::AllObjects(bool includeInactive) const {
    std::vector<GameObject*> out;
    FirstInHierarchy(includeInactive, [&out](GameObject& o) {
        out.push_back(&o);
        return false;
    });
    return out;
}

GameObject* Scene::FindByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : _roots) {
        if (r->_destroying || r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::FindByName(std::string_view name, bool includeInactive) const {
    return FirstInHierarchy(includeInactive, [name](const GameObject& o) {
        return o.name() == name && !o._destroying;
    });
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    return FirstInHierarchy(
        false, [tag](const GameObject& o) { return o.tag() == tag && !o._destroying; });
}

std::uint64_t Scene::StateHash() const {
    ByteHash h;
    for (GameObject* o : AllObjects(true)) {
        h.Mix(o->name().data(), o->name().size());
        int counted = 0;
        for (const auto& c : o->components()) counted += c->PartOfStateHash() ? 1 : 0;
        int flags[3] = {o->layer(), o->activeSelf(), counted};
        h.Mix(flags, sizeof flags);
        Vec3 p = o->transform().localPosition();
        Quat q = o->transform().localRotation();
        Vec3 s = o->transform().localScale();
        float v[10] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z};
        for (float& f : v)
            if (f == 0.0f) f = 0.0f;  // -0 and +0 hash alike
        h.Mix(v, sizeof v);
    }
    return h.value();
}

}  // namespace tether
