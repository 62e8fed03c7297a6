// Finding objects in the scene, and the state hash of replay checks.
#include "engine/core/ByteHash.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace tether {

// Walks the roots in order and stops at the first object that visit accepts. A dead object, or an
// inactive one when includeInactive is false, is passed over with its whole subtree, since nothing
// below an inactive object is active.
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
    // The visitor collects and always refuses, so the walk runs to its end. Objects marked for
    // destruction are still listed until they are dead.
    FirstInHierarchy(includeInactive, [&out](GameObject& o) {
        out.push_back(&o);
        return false;
    });
    return out;
}

GameObject* Scene::FindByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // For "/Level/Ball", first becomes "Level" and Transform::Find gets "Ball". With no slash
    // left, npos makes first the whole path.
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : _roots) {
        if (r->_destroying || r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        // Roots may share a name, so a failed search below one moves on to the next.
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::FindByName(std::string_view name, bool includeInactive) const {
    return FirstInHierarchy(includeInactive, [name](const GameObject& o) {
        return o.name() == name && !o._destroying;
    });
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    // Untagged objects are not kept in _tagged, so finding them takes a walk of the active
    // hierarchy.
    if (tag == kUntagged) {
        FirstInHierarchy(false, [&out](GameObject& o) {
            if (o.CompareTag(kUntagged) && !o._destroying) out.push_back(&o);
            return false;
        });
        return out;
    }
    for (GameObject* o : _tagged)
        if (o->CompareTag(tag) && !o->dead() && !o->_destroying && o->_activeInHierarchy)
            out.push_back(o);
    // _tagged follows the order in which tags were set, so the matches are sorted into hierarchy
    // order.
    if (out.size() > 1)
        std::sort(out.begin(), out.end(),
                  [this](const GameObject* a, const GameObject* b) { return ComesBefore(*a, *b); });
    return out;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    const auto found = FindGameObjectsWithTag(tag);
    return found.empty() ? nullptr : found.front();
}

bool Scene::ComesBefore(const GameObject& a, const GameObject& b) const {
    // std::sort needs a strict order, so an object never comes before itself.
    if (&a == &b) return false;
    // The chains from each root down to the object; they part below their last common one.
    auto chain = [](const GameObject& o) {
        std::vector<const Transform*> up;
        for (const Transform* t = &o.transform(); t; t = t->parent()) up.push_back(t);
        std::reverse(up.begin(), up.end());
        return up;
    };
    const auto ca = chain(a), cb = chain(b);
    // For A/C/D against A/E the chains part at index 1, where C and E are siblings and their
    // sibling index decides. If one chain runs out first, its object is the ancestor and comes
    // first.
    std::size_t i = 0;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
    if (i == ca.size()) return true;   // a is an ancestor of b
    if (i == cb.size()) return false;  // b is an ancestor of a
    return ca[i]->GetSiblingIndex() < cb[i]->GetSiblingIndex();
}

std::uint64_t Scene::StateHash() const {
    ByteHash h;
    for (GameObject* o : AllObjects(true)) {
        h.Mix(o->name().data(), o->name().size());
        int counted = 0;
        for (const auto& c : o->components()) counted += c->PartOfStateHash() ? 1 : 0;
        // Of the components only the number that answer PartOfStateHash is mixed in, not their
        // fields.
        int flags[3] = {o->layer(), o->activeSelf(), counted};
        h.Mix(flags, sizeof flags);
        Vec3 p = o->transform().localPosition();
        Quat q = o->transform().localRotation();
        Vec3 s = o->transform().localScale();
        float v[10] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z};
        // The hash takes raw bytes, and the two zeros differ in their sign bit although they
        // compare equal.
        for (float& f : v)
            if (f == 0.0f) f = 0.0f;  // -0 and +0 hash alike
        h.Mix(v, sizeof v);
    }
    return h.value();
}

}  // namespace tether
